// A GUI thread cut off with the library's code linked in: a notice's desktop
// switch that had moved it to the input desktop is dropped with the dead
// thread, never undone from the new one; a modal dialog's event loop, which
// lived on the dead thread's stack, is not the toolkit's active loop on the
// new one.
#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include "DialogService.h"
#include "MessageIds.h"

#include "Async.h"

#include "DesktopMove.h"
#include "GuiThreadHold.h"
#include "NoticeDriver.h"

#include <gtest/gtest.h>

#include <wx/evtloop.h>

using namespace kvtest;

namespace {

constexpr uint32_t kActiveLoop = 0x7201; // reply: the toolkit's active event loop

bool ActiveLoopLauncher(CMessage* message)
{
    if (message->GetId() != kActiveLoop)
        return false;
    *static_cast<wxEventLoopBase**>(message->GetReply()) = wxEventLoopBase::GetActive();
    return true;
}

} // namespace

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

// The toolkit keeps the loop of the modal dialog that runs as its active loop;
// that loop lived on the stack of the thread that was cut off inside it, and
// every event queued on the new thread would be handed to it.
TEST(CutOffInAModalDialog, TheDeadThreadsLoopIsNotTheActiveOne)
{
    const wchar_t* question = L"Cut off while asking?";
    auto asked = Async([question] {
        FlagReply flag = 0;
        CMessage ask(kMsgQuestion, reinterpret_cast<uint64_t>(question), &flag);
        return SendRequest(&ask);
    });
    const HWND box = WaitForWindow(L"Question");
    ASSERT_NE(box, nullptr);
    {
        GuiThreadHold hold(box);
        ASSERT_TRUE(hold.Held());
        CDialogService::DestroyInstance();
        ASSERT_TRUE(hold.Terminated());
    }
    EXPECT_FALSE(asked.Get()) << "a box whose thread was cut off counts as answered";

    GetDialogService()->AddHandler(ActiveLoopLauncher);
    wxEventLoopBase* active = reinterpret_cast<wxEventLoopBase*>(1);
    CMessage ask(kActiveLoop, 0, &active);
    ASSERT_TRUE(SendRequest(&ask));
    EXPECT_EQ(active, nullptr) << "the cut-off dialog's loop is still the toolkit's active one";

    // The next box runs its own loop and is answered.
    auto again = Async([question] {
        FlagReply flag = 0;
        CMessage ask(kMsgQuestion, reinterpret_cast<uint64_t>(question), &flag);
        return SendRequest(&ask) && flag == 1;
    });
    const HWND next = WaitForWindow(L"Question");
    ASSERT_NE(next, nullptr);
    Click(Control(next, 5100));
    EXPECT_TRUE(again.Get()) << "the box after the cut-off was not answered with Yes";
    CDialogService::DestroyInstance();
}
