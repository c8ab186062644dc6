// A GUI thread cut off while a notice's desktop switch had moved it to the
// input desktop, with the library's code linked in: the switch is dropped with
// the dead thread, never undone from the new one.
#include "DialogService.h"
#include "MessageIds.h"

#include "DesktopMove.h"
#include "GuiThreadHold.h"
#include "NoticeDriver.h"

#include <gtest/gtest.h>

using namespace kvtest;

TEST(CutOffOnTheInputDesktop, TheNoticesSwitchIsDroppedNotUndone)
{
    HDESK other = CreateDesktopW(L"KvCutOffDesk", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    DesktopKeeper keeper(other);
    const HWINSTA station = GetProcessWindowStation();
    ASSERT_TRUE(MoveGuiThreadTo(other));
    CMessage show(kMsgBioAuthentication, 0, nullptr);
    ASSERT_TRUE(SendRequest(&show));
    const HWND notice = FindOnDesktop(L"Default", kBioTitle, kWaitMs);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(GetProcessWindowStation(), station) << "the notice's switch did not move the thread";

    {
        GuiThreadHold hold(notice);
        ASSERT_TRUE(hold.Held());
        CDialogService::DestroyInstance();
        ASSERT_TRUE(hold.Terminated());
    }

    // The new GUI thread starts where any thread of the process does; undoing
    // the dead thread's switch would have moved it to the desktop the dead one
    // came from. The process is back on its own window station.
    AddDesktopLauncher();
    EXPECT_EQ(GuiThreadDesktop(), L"Default") << "the dead thread's switch was undone on the new GUI thread";
    EXPECT_EQ(GetProcessWindowStation(), station) << "the process stays on the station opened for the dead thread";
    CDialogService::DestroyInstance();
    CloseDesktop(other);
}
