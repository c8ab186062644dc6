// DLG_Finalize with the GUI thread held by something outside the library (a
// message hook of the caller's that blocks), through the exports: the thread
// does not end within the join and is terminated. The next call starts a new
// service, which has to forget everything the terminated thread left behind:
// its notices, prompts, parent windows and desktop switches. Every export then
// behaves as on a fresh service, and nothing of the old thread's is touched.
#include "Async.h"
#include "GuiThreadHold.h"
#include "Library.h"
#include "MessageBoxDriver.h"
#include "NoticeDriver.h"
#include "ThreadEnd.h"
#include "pinpad_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace kvtest;

namespace {

// Far above the 300 ms join, far below a hang.
constexpr int kShutdownBoundMs = 10000;

bool Finalize()
{
    auto finalize = Async([] {
        KV(DLG_Finalize)();
        return true;
    });
    return finalize.Get(kShutdownBoundMs);
}

std::string Translated(const char* msgid)
{
    char buffer[64] = {};
    uint64_t size = sizeof buffer;
    if (KV(DLG_GetTranslationUTF8)(msgid, buffer, &size) != 0)
        return "(translation failed)";
    return buffer;
}

HWND ShowBioNotice()
{
    uint32_t out = 0;
    EXPECT_EQ(KV(DLG_ShowSupertokenAuthDlg)(&out), 0u);
    return WaitForWindow(kBioTitle);
}

HWND ShowKeyGenNotice()
{
    EXPECT_EQ(KV(DLG_ShowKeyGenerationProgressDialog)(), 0u);
    return WaitForWindow(kKeyGenTitle);
}

// What is up when the GUI thread is cut off.
struct Shown {
    const char* name;
    bool callersWindow; // made the parent window first
    bool bioNotice;
    bool keyGenNotice;  // shown after the biometric notice
    bool pinPadPrompt;
};

const Shown kShown[] = {
    {"BioNotice", false, true, false, false},
    {"KeyGenNotice", false, false, true, false},
    {"KeyGenNoticeOverACallersWindow", true, false, true, false},
    {"PinPadPrompt", false, false, false, true},
    {"AllOfThem", true, true, true, true},
};

// Holds the GUI thread (the thread of the windows) in the hook and calls
// DLG_Finalize, which has to cut it off; the system then destroys its windows.
void CutOffTheGuiThread(const std::vector<HWND>& windows)
{
    {
        GuiThreadHold hold(windows.front());
        ASSERT_TRUE(hold.Held()) << "the hook does not hold the GUI thread";
        ASSERT_TRUE(Finalize()) << "DLG_Finalize hangs";
        ASSERT_TRUE(hold.Terminated()) << "the held GUI thread was not terminated";
    }
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (HWND window : TopWindows())
                if (std::find(windows.begin(), windows.end(), window) != windows.end())
                    return false;
            return true;
        },
        kWaitMs, "the windows of the terminated thread gone"));
}

// After the cut-off: nothing is up, every export behaves as on a fresh service,
// and the old prompt's handle (if any) names nothing.
void ExpectAFreshService(PinPadHandle oldPrompt)
{
    EXPECT_EQ(Translated("after the cut-off"), "after the cut-off");
    EXPECT_EQ(KV(DLG_UpdateSuperTokenEnrolDlg)(), 0u);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    KV(DLG_HideKeyGenerationProgressDialog)();
    if (oldPrompt) {
        KV(DLG_PinPadKeyboardInputAddChar)(oldPrompt);
        EXPECT_FALSE(KV(DLG_PinPadKeyboardInputShouldAbort)(oldPrompt));
        KV(DLG_PinPadHideDialog)(oldPrompt);
    }
    EXPECT_EQ(CountWindows(kBioTitle) + CountWindows(kKeyGenTitle) + pinpadtest::PromptWindows().size(), 0u);

    // A box has no parent, as on a fresh service, and is answered.
    auto question = Async([] { return KV(DLG_ShowUnlockTokenDialog)(); });
    const ShownBox box = WaitForBox(L"Question");
    ASSERT_NE(box.window, nullptr) << "no box on the new service";
    EXPECT_EQ(box.message, L"This token is locked, would you like to unlock it?");
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), nullptr) << "the box is owned by a window of the old service";
    EndBox(box, Ending::Yes);
    EXPECT_EQ(question.Get(), 0u);

    // The notices show, update and hide again; the one shown last is the
    // parent window.
    const HWND bio = ShowBioNotice();
    ASSERT_NE(bio, nullptr);
    ExpectNoticeWindow(bio);
    EXPECT_EQ(KV(DLG_UpdateSuperTokenEnrolDlg)(), 0u);
    EXPECT_EQ(Text(bio), L"Lumetra Bio Token - enrolling finger (scan 1)");
    const HWND keyGen = ShowKeyGenNotice();
    ASSERT_NE(keyGen, nullptr);
    ExpectNoticeWindow(keyGen);
    EXPECT_EQ(OwnerOfNextBox(), keyGen);
    KV(DLG_HideKeyGenerationProgressDialog)();
    EXPECT_FALSE(IsWindow(keyGen));
    EXPECT_EQ(OwnerOfNextBox(), bio);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_FALSE(IsWindow(bio));

    // A new prompt answers its own handle only.
    {
        pinpadtest::Prompt prompt(pinpadtest::Form::Verify, true);
        ASSERT_TRUE(prompt.Made());
        EXPECT_NE(prompt.handle, oldPrompt);
        if (oldPrompt) {
            KV(DLG_PinPadKeyboardInputAddChar)(oldPrompt);
            EXPECT_EQ(prompt.Echo(), pinpadtest::kResting) << "the old handle reached the new prompt";
        }
        prompt.AddChar();
        EXPECT_NE(prompt.Echo(), pinpadtest::kResting);
    }

    // The new service ends as any does: its GUI thread ends by itself.
    const HWND last = ShowBioNotice();
    ASSERT_NE(last, nullptr);
    const DWORD gui = GetWindowThreadProcessId(last, nullptr);
    ASSERT_TRUE(Finalize()) << "the last DLG_Finalize hangs";
    EXPECT_TRUE(EndedByItself(gui)) << "the new GUI thread was terminated too";
    EXPECT_FALSE(IsWindow(last));
}

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << shown.name;
}

class CutOff : public testing::TestWithParam<Shown> {};

} // namespace

TEST_P(CutOff, TheNextServiceForgetsWhatTheTerminatedThreadLeft)
{
    const Shown& shown = GetParam();
    std::unique_ptr<CallerWindow> caller;
    if (shown.callersWindow) {
        caller = std::make_unique<CallerWindow>();
        ASSERT_TRUE(caller->MakeParent());
    }
    std::vector<HWND> windows;
    if (shown.bioNotice)
        windows.push_back(ShowBioNotice());
    if (shown.keyGenNotice)
        windows.push_back(ShowKeyGenNotice());
    PinPadHandle oldPrompt = nullptr;
    if (shown.pinPadPrompt) {
        ASSERT_TRUE(KV(DLG_PinPadShowVerificationDialog)(&oldPrompt, true));
        const std::vector<HWND> prompts = pinpadtest::PromptWindows();
        windows.push_back(prompts.empty() ? nullptr : prompts.front());
    }
    for (HWND window : windows)
        ASSERT_NE(window, nullptr) << "not everything came up";

    CutOffTheGuiThread(windows);
    if (HasFatalFailure())
        return;
    ExpectAFreshService(oldPrompt);
}

INSTANTIATE_TEST_SUITE_P(WhileShown, CutOff, testing::ValuesIn(kShown),
                         [](const testing::TestParamInfo<Shown>& info) { return std::string(info.param.name); });

