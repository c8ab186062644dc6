// The desktop switch moving a GUI thread that is not on the input desktop: the
// library's own code with a test launcher that first puts the GUI thread on a
// desktop of its own. A real message box is then shown on the input desktop and
// the thread goes back afterwards; its countdown timer keeps firing.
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
    AddDesktopLauncher();
    ASSERT_TRUE(MoveGuiThreadTo(other)) << "the GUI thread could not be put on the other desktop";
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
