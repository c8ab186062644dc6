// The policed PIN change when the GUI thread really moves to the input desktop
// (the library's own code, with a test launcher that first puts the GUI thread
// on a desktop of its own): the move destroys every window of the thread, the
// toolkit's tooltip control among them, and two dialogs in a row must both
// show their tooltips (real mouse input: the group runs alone). And the
// launcher leaves other requests alone.
#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include "DesktopSwitch.h"
#include "Launchers.h"
#include "MessageIds.h"

#include "Async.h"
#include "DesktopMove.h"
#include "DialogService.h"
#include "ToolTips.h"
#include "Ui.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <thread>
#include <utility>

using namespace kvtest;

namespace {

const std::wstring kDistanceRule =
    L"Elementary distance:\nThe distance between each character has to be more than 1 for example: "
    L"\"7654321\" or \"abcd\" would not be correct  without consideration of the case.\n\n";

std::vector<HWND> Lights(HWND dialog)
{
    std::vector<HWND> lights;
    for (HWND picture : StaticPictures(dialog)) {
        RECT rect = {};
        GetClientRect(picture, &rect);
        if (rect.right == 32 && rect.bottom == 32)
            lights.push_back(picture);
    }
    return lights;
}

// The timing (initial delay, auto-pop) of the thread's tooltip controls, read
// from a thread on the given desktop: windows are listed per desktop.
std::vector<std::pair<LRESULT, LRESULT>> ToolTipTimings(DWORD thread, HDESK desktop)
{
    std::vector<std::pair<LRESULT, LRESULT>> timings;
    std::thread reader([&] {
        SetThreadDesktop(desktop);
        for (HWND control : ToolTipControls(thread))
            timings.emplace_back(SendMessageW(control, TTM_GETDELAYTIME, TTDT_INITIAL, 0),
                                 SendMessageW(control, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
    });
    reader.join();
    return timings;
}

} // namespace

TEST(PolicedChangeDesktopMove, TwoDialogsInARowBothShowTheirTooltips)
{
    HDESK other = CreateDesktopW(L"KvChangePin", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    DesktopKeeper keeper(other);
    ASSERT_TRUE(MoveGuiThreadTo(other));
    ASSERT_EQ(GuiThreadDesktop(), L"KvChangePin");

    const PinCharacterSet none = {0, nullptr};
    PinPolicyRecord record = {};
    record.checks = 1;
    record.distance = 1;
    record.distanceSequenceMode = 1;
    record.characterSet = &none;
    const PinPolicySource policy = {3, &record};
    const ChangePinArgs args = {"Token", 4, 8, 1, 0, 0, 1, &policy};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        char oldPin[8], newPin[8];
        ChangePinOutput out = {oldPin, sizeof oldPin, newPin, sizeof newPin};
        auto call = Async([&] { return DLG_ShowChangePolicedPinDialog(&args, &out); });
        HWND dialog = FindOnDesktop(L"Default", L"Change PIN", kWaitMs);
        ASSERT_NE(dialog, nullptr);
        const DWORD gui = GetWindowThreadProcessId(dialog, nullptr);
        EXPECT_EQ(ObjectName(GetThreadDesktop(gui)), L"Default");
        const std::vector<HWND> lights = Lights(dialog);
        ASSERT_EQ(lights.size(), 6u);
        EXPECT_EQ(ToolTipOf(lights[0]), L"PIN length between 4 and 8 bytes");
        EXPECT_EQ(ToolTipOf(lights[2]), kDistanceRule);
        EXPECT_EQ(ToolTipOf(lights[4]), L"Pin History checking policy is disabled.");
        EXPECT_TRUE(HoverUntilToolTipShows(lights[2], kWaitMs));
        const std::vector<std::pair<LRESULT, LRESULT>> timing = {{0, 32767}};
        EXPECT_EQ(ToolTipTimings(gui, GetThreadDesktop(GetCurrentThreadId())), timing)
            << "the toolkit's one tooltip control, with the dialog's timing";
        PostMessageW(GetDlgItem(dialog, 5101), BM_CLICK, 0, 0);
        ASSERT_EQ(call.Get(), KVDLG1_E_NOT_CONFIRMED);
        ASSERT_EQ(GuiThreadDesktop(), L"KvChangePin");
        // Back on its own desktop the thread's tooltip control keeps the timing
        // for every window shown later.
        EXPECT_EQ(ToolTipTimings(gui, other), timing);
    }

    CDialogService::DestroyInstance();
    CloseDesktop(other);
}

TEST(ChangePinLauncher, TakesOnlyItsOwnRequests)
{
    ChangePinArgs args = {"Token", 4, 8, 1, 0, 0, 0, nullptr};
    ChangePinReply reply = {0x12345678, nullptr};
    for (uint32_t id : {0x1980u, 0x1985u, 0x1301u, 0x11981u}) {
        SCOPED_TRACE(id);
        CMessage message(id, reinterpret_cast<uint64_t>(&args), &reply);
        EXPECT_FALSE(HandleChangePin(&message));
        EXPECT_EQ(reply.result, 0x12345678u);
        EXPECT_FALSE(g_switchedThreads[GetCurrentThreadId()]) << "a desktop switch for a request not taken";
    }
}
