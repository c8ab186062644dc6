// The desktop switch moving a GUI thread that is not on the input desktop: the
// library's own code with a test launcher that first puts the GUI thread on a
// desktop of its own. A real message box is then shown on the input desktop and
// the thread goes back afterwards; its countdown timer keeps firing; and the
// shut-down still ends such a dialog.
#include "DialogService.h"
#include "MessageIds.h"

#include "Async.h"
#include "DesktopMove.h"
#include "support/Registry.h"
#include "Ui.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const wchar_t kRetryKey[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Biometrics";

uint8_t Ask(uint32_t id)
{
    uint8_t flag = 0;
    CMessage message(id, 0, &flag);
    EXPECT_TRUE(SendRequest(&message));
    return flag;
}

} // namespace

TEST(DesktopMove, ADialogIsShownOnTheInputDesktopAndTheThreadGoesBack)
{
    DeleteRegistryTree(kRetryKey);
    ScopedRegistryValue countdown(kRetryKey, L"Automatic retry timeout", 2);
    HDESK other = CreateDesktopW(L"KvOther", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    DesktopKeeper keeper(other);
    ASSERT_TRUE(MoveGuiThreadTo(other));
    ASSERT_EQ(GuiThreadDesktop(), L"KvOther");

    // A question: shown on the input desktop, the thread back afterwards.
    auto question = Async([] { return Ask(kMsgQuestion); });
    HWND box = FindOnDesktop(L"Default", L"Question", kWaitMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ObjectName(GetThreadDesktop(GetWindowThreadProcessId(box, nullptr))), L"Default");
    PostMessageW(GetDlgItem(box, 5101), BM_CLICK, 0, 0);
    ASSERT_EQ(question.Get(), 0);
    EXPECT_EQ(GuiThreadDesktop(), L"KvOther");

    // After that switched dialog a countdown still counts: the retry question
    // answers Yes by itself after two seconds.
    auto retry = Async([] { return Ask(kMsgAuthenticationRetry); });
    ASSERT_NE(FindOnDesktop(L"Default", L"Authentication failed", kWaitMs), nullptr);
    ASSERT_EQ(retry.Get(8000), 1) << "the countdown did not answer";
    EXPECT_EQ(GuiThreadDesktop(), L"KvOther");

    CDialogService::DestroyInstance();
    CloseDesktop(other);
}

// The shut-down reaches a dialog shown after a real move: the message hook that
// ends it stepped aside for the move and came back on the input desktop.
TEST(DesktopMove, ADialogOnTheInputDesktopEndsAtShutDown)
{
    HDESK other = CreateDesktopW(L"KvOther", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    DesktopKeeper keeper(other);
    ASSERT_TRUE(MoveGuiThreadTo(other));

    auto question = Async([] {
        uint8_t flag = 0;
        CMessage message(kMsgQuestion, 0, &flag);
        return SendRequest(&message);
    });
    HWND box = FindOnDesktop(L"Default", L"Question", kWaitMs);
    ASSERT_NE(box, nullptr);
    CDialogService::DestroyInstance();
    EXPECT_FALSE(question.Get()) << "a question ended by the shut-down was answered";
    EXPECT_FALSE(IsWindow(box)) << "the question outlived the shut-down";
    CloseDesktop(other);
}

// A PIN-pad prompt stands on the GUI thread's desktop: a dialog shown while it
// is up stays beside it there, and the prompt lives on and follows the reader.
TEST(DesktopMove, NothingMovesWhileAPinPadPromptIsUp)
{
    HDESK other = CreateDesktopW(L"KvPrompt", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    DesktopKeeper keeper(other);
    ASSERT_TRUE(MoveGuiThreadTo(other));

    void* handle = nullptr; // the caller's PinPadHandle
    CMessage show(kMsgPinPadModify, 1, &handle);
    ASSERT_TRUE(SendRequest(&show));
    ASSERT_NE(handle, nullptr);
    HWND prompt = FindOnDesktop(L"KvPrompt", L"PinPad", kWaitMs);
    ASSERT_NE(prompt, nullptr);

    auto question = Async([] { return Ask(kMsgQuestion); });
    HWND box = FindOnDesktop(L"KvPrompt", L"Question", kWaitMs);
    ASSERT_NE(box, nullptr) << "the question beside the prompt";
    EXPECT_TRUE(IsWindow(prompt));
    PostMessageW(GetDlgItem(box, 5101), BM_CLICK, 0, 0);
    ASSERT_EQ(question.Get(), 0);
    EXPECT_EQ(GuiThreadDesktop(), L"KvPrompt");

    ASSERT_TRUE(IsWindow(prompt)) << "the switch destroyed the prompt";
    CMessage star(kMsgPinPadAddChar, reinterpret_cast<uint64_t>(handle), nullptr);
    ASSERT_TRUE(SendRequest(&star));
    bool starred = false;
    for (HWND child : Children(prompt)) {
        wchar_t text[64] = {};
        InternalGetWindowText(child, text, 64);
        starred |= std::wstring(text) == L"*______________";
    }
    EXPECT_TRUE(starred) << "the prompt follows the reader after the dialog";

    CMessage hide(kMsgPinPadHide, reinterpret_cast<uint64_t>(handle), nullptr);
    ASSERT_TRUE(SendRequest(&hide));
    EXPECT_FALSE(IsWindow(prompt));
    CDialogService::DestroyInstance();
    CloseDesktop(other);
}
