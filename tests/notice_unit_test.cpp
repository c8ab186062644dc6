// The notices with the library's code linked in: the key-generation notice's
// icon at each tick of its timer, and both notices' desktop switches ending in
// either order while the GUI thread has to be moved to the input desktop.
#include "DialogService.h"
#include "KeyGenProgressDialog.h"
#include "MessageIds.h"

#include "DesktopMove.h"
#include "NoticeDriver.h"

#include <gtest/gtest.h>

#include <wx/statbmp.h>

#include <memory>

using namespace kvtest;

namespace {

constexpr uint32_t kTickNotice = 0x7201; // reply: std::vector<KeyColour>, the icon at construction and each tick
constexpr int kTicks = 9;

bool TickLauncher(CMessage* message)
{
    if (message->GetId() != kTickNotice)
        return false;
    auto* seen = static_cast<std::vector<KeyColour>*>(message->GetReply());
    std::unique_ptr<CKeyGenProgressDialog> notice(new CKeyGenProgressDialog(nullptr));
    HWND icon = nullptr;
    for (wxWindow* child : notice->GetChildren())
        if (wxDynamicCast(child, wxStaticBitmap))
            icon = static_cast<HWND>(child->GetHWND());
    if (!icon)
        return true;
    // The ticks come one after the other inside this request, so none of the
    // notice's own timer comes between them.
    wxTimer timer;
    seen->push_back(KeyColourOf(PictureOf(icon)));
    for (int tick = 0; tick < kTicks; ++tick) {
        wxTimerEvent event(timer);
        notice->ProcessWindowEvent(event);
        seen->push_back(KeyColourOf(PictureOf(icon)));
    }
    return true;
}

void Send(uint32_t id)
{
    CMessage message(id, 0, nullptr);
    EXPECT_TRUE(SendRequest(&message));
}

} // namespace

TEST(KeyGenTicks, GreenFirstThenRedBothBothGreenAtEachTick)
{
    GetDialogService()->AddHandler(TickLauncher);
    std::vector<KeyColour> seen;
    CMessage message(kTickNotice, 0, &seen);
    ASSERT_TRUE(SendRequest(&message));
    const std::vector<KeyColour> expected = {KeyColour::Green, KeyColour::Red,  KeyColour::Both, KeyColour::Both,
                                             KeyColour::Green, KeyColour::Red,  KeyColour::Both, KeyColour::Both,
                                             KeyColour::Green, KeyColour::Red};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "at tick " << i << ": " << Name(seen[i]);
    CDialogService::DestroyInstance();
}

// The first notice's switch moves the thread; the second's is nested. Whichever
// ends first, the other notice stays up (its key turning), the thread stays on
// the input desktop, and the last one brings it back.
TEST(NoticesOnTheInputDesktop, EndInEitherOrderAndTheThreadGoesBackAfterTheLast)
{
    HDESK other = CreateDesktopW(L"KvNoticeDesk", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    DesktopKeeper keeper(other);
    for (const bool bioFirst : {true, false}) {
        SCOPED_TRACE(bioFirst ? "biometric notice hidden first" : "key-generation notice hidden first");
        ASSERT_TRUE(MoveGuiThreadTo(other));
        ASSERT_EQ(GuiThreadDesktop(), L"KvNoticeDesk");

        Send(kMsgBioAuthentication);
        HWND bio = FindOnDesktop(L"Default", kBioTitle, kWaitMs);
        ASSERT_NE(bio, nullptr);
        EXPECT_EQ(GuiThreadDesktop(), L"Default");
        Send(kMsgKeyGenShow);
        HWND keyGen = FindOnDesktop(L"Default", kKeyGenTitle, kWaitMs);
        ASSERT_NE(keyGen, nullptr);

        Send(bioFirst ? kMsgBioHide : kMsgKeyGenHide);
        HWND left = bioFirst ? keyGen : bio;
        EXPECT_FALSE(IsWindow(bioFirst ? bio : keyGen));
        ASSERT_TRUE(IsWindow(left)) << "the other notice was destroyed";
        EXPECT_EQ(GuiThreadDesktop(), L"Default");
        if (bioFirst) {
            const KeyColour before = ShownKey(keyGen);
            EXPECT_TRUE(WaitUntil([&] { return ShownKey(keyGen) != before; }, kWaitMs, "the key turning"));
        }
        EXPECT_TRUE(Repaints(left));

        Send(bioFirst ? kMsgKeyGenHide : kMsgBioHide);
        EXPECT_FALSE(IsWindow(left));
        EXPECT_EQ(GuiThreadDesktop(), L"KvNoticeDesk") << "the thread went back after the last notice";
    }
    CDialogService::DestroyInstance();
    CloseDesktop(other);
}
