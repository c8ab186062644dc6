// Escape on the selection dialogs, pressed on the real keyboard: the token
// dialog has no Cancel button, so Escape presses OK; the digital ID dialog
// cancels.
#include "MessageBoxDriver.h"
#include "SelectionDriver.h"

using namespace kvtest;
using namespace seltest;

TEST(SelectionKeys, EscapeChoosesTheSelectedTokenAsOkDoes)
{
    TokenSelection session({{"Alpha", "1", 11}, {"Beta", "2", 22}});
    ASSERT_TRUE(session.Opened());
    ClickLine(session.list, 1);
    PressRealKey(session.dialog, VK_ESCAPE);
    EXPECT_EQ(session.Status(), 0u);
    EXPECT_EQ(session.chosen, 22u);
}

TEST(SelectionKeys, EscapeLeavesAnEmptyTokenListOpen)
{
    TokenSelection session({});
    ASSERT_TRUE(session.Opened());
    PressRealKey(session.dialog, VK_ESCAPE);
    EXPECT_FALSE(session.EndsWithin(300)) << "Escape chose from an empty list";
    CloseBox(session.dialog);
    EXPECT_EQ(session.Status(), 0x80003001u);
    EXPECT_EQ(session.chosen, kUntouched);
}

TEST(SelectionKeys, EscapeCancelsTheDigitalIdSelection)
{
    DigitalIdRequest request;
    request.records = {{"alice@corp.example", "2025", "2027", reinterpret_cast<void*>(1)}};
    request.showAlwaysUse = true;
    DigitalIdSelection session(request);
    ASSERT_TRUE(session.Opened());
    PressRealKey(session.dialog, VK_ESCAPE);
    EXPECT_EQ(session.Status(), 0x80003001u);
    EXPECT_EQ(session.result.handle, kUntouched);
    EXPECT_EQ(session.result.alwaysUse, kUntouchedFlag);
}
