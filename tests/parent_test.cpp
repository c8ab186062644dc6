// Dialogs that take the parent window stand over the caller's window, also while
// the thread of that window waits in the export and answers no messages.
#include "Async.h"
#include "Library.h"
#include "Ui.h"

#include <atomic>
#include <functional>

using namespace kvtest;

namespace {

// The title is how the test finds the dialog, and the call is what opens it on the caller's
// thread.
struct ParentCase {
    const char* what;
    const wchar_t* title;
    std::function<uint32_t()> call;
};

} // namespace

// Each case gives the library the handle of a child control and expects the dialog to be owned by
// the top-level window above it. Windows keeps an owned window above its owner, which is what
// makes the dialog stand over the caller.
TEST(ParentWindow, DialogsStandOverTheCallersWindowWhileItsThreadWaits)
{
    const PinDialogArgs pinArgs = {"Token", 4, 8, 1, 0, 0};
    uint8_t data[8] = {};
    PinBuffer pin = {data, sizeof data};
    const TokenListEntry token = {"Token", "1", 1};
    const TokenListArgs tokens = {&token, 1};
    uint64_t chosen = 0;
    const ParentCase cases[] = {
        {"PIN entry", L"Enter PIN", [&] { return KV(DLG_ShowPinDialog)(&pinArgs, &pin); }},
        {"signature PIN", L"Enter PIN", [&] { return KV(DLG_ShowLegalPinDialog)(&pinArgs, &pin); }},
        {"question", L"Question", [] { return KV(DLG_ShowUnlockTokenDialog)(); }},
        {"token selection", L"Select a token", [&] { return KV(DLG_ShowTokenSelectionDialog)(&tokens, &chosen); }},
    };
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Written on the caller's thread and read on this one, hence atomic. The handle is stored
        // before the export is called, so it is set by the time the dialog can be found.
        std::atomic<HWND> top{nullptr};
        std::atomic<LONG_PTR> styleBefore{0}, styleAfter{0};
        auto caller = Async([&] {
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.lpszClassName = L"ParentCallerWindow";
            // From the second case on, the class is already registered in the process and this
            // call fails. The first registration still serves, so the result is not looked at.
            RegisterClassW(&windowClass);
            HWND window = CreateWindowExW(0, L"ParentCallerWindow", L"Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                                          10, 300, 200, nullptr, nullptr, nullptr, nullptr);
            HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, window, nullptr,
                                        nullptr, nullptr);
            styleBefore = GetWindowLongPtrW(edit, GWL_EXSTYLE);
            top = window;
            if (KV(DLG_SetParameter)(0, edit, sizeof edit) != 0)
                return 0xBADu;
            const uint32_t status = c.call();
            // Read before DestroyWindow, which destroys the child edit control too and makes its
            // handle invalid.
            styleAfter = GetWindowLongPtrW(edit, GWL_EXSTYLE);
            DestroyWindow(window);
            return status;
        });
        HWND dialog = WaitForWindow(c.title);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), top.load()) << "owned by the caller's window";
        // Cancel, or the close box where there is none.
        if (HWND cancel = Control(dialog, 5101))
            Click(cancel);
        else
            CloseBox(dialog);
        // Get() waits for the caller's thread, so styleAfter has been stored before it is
        // compared.
        EXPECT_EQ(caller.Get(), 0x80003001u);
        EXPECT_EQ(styleAfter.load(), styleBefore.load()) << "the caller's window was changed";
        KV(DLG_Finalize)();
    }
}
