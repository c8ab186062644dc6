// The developer's self-test export: it shows its prompts and its PIN request and
// ends in seconds, leaving no window behind.
#include "Async.h"
#include "Library.h"
#include "Ui.h"

using namespace kvtest;

TEST(SelfTest, ShowsAPinRequestForTheFakeTokenAndEndsPromptly)
{
    auto selfTest = Async([] {
        KV(TestApp)();
        return 0;
    });
    // The prompts count up and down for about 19 s before the PIN request.
    HWND dialog = WaitForWindow(L"Enter PIN", 40000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(FindChildByText(dialog, L"To log in to \"fake token\""), nullptr);
    Click(Control(dialog, 5101));
    EXPECT_EQ(selfTest.Get(5000), 0);
    EXPECT_TRUE(TopWindows().empty()) << "the self-test left a window on the screen";
}
