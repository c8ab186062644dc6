// The PIN-pad prompt and the keyboard: it never takes the activation or the
// focus from the caller's window, neither when shown nor when stepped, and no
// key makes it go. These depend on the foreground window, which any other
// test's dialog can take: the group runs alone.
#include "pinpad_driver.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kvtest;
using namespace pinpadtest;

namespace {

constexpr UINT kTakeFocus = WM_APP + 1;

// A window of the caller's own with an edit field, on a thread that pumps its
// messages as an application's main thread does.
class CallersWindow {
public:
    CallersWindow()
    {
        HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this, made] {
            window = CreateWindowExW(0, L"#32770", L"Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 300, 150,
                                     nullptr, nullptr, nullptr, nullptr);
            field = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, window,
                                    nullptr, nullptr, nullptr);
            SetEvent(made);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                if (msg.message == kTakeFocus) {
                    SetForegroundWindow(window);
                    SetFocus(field);
                    continue;
                }
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            DestroyWindow(window);
        });
        WaitForSingleObject(made, kWaitMs);
        CloseHandle(made);
    }
    ~CallersWindow()
    {
        PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), WM_QUIT, 0, 0);
        m_thread.join();
    }

    bool TakeFocus() const
    {
        PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), kTakeFocus, 0, 0);
        return WaitUntil([&] { return HasFocus(); }, kWaitMs, "the caller's window to have the focus");
    }
    bool HasFocus() const { return GetForegroundWindow() == window && FocusOf(window) == field; }

    HWND window = nullptr;
    HWND field = nullptr;

private:
    std::thread m_thread;
};

// Alt+F4 on the real keyboard, to the window in the foreground.
void PressAltF4()
{
    INPUT inputs[4] = {};
    const WORD keys[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, inputs, sizeof(INPUT));
    Sleep(100);
}

} // namespace

TEST(PinPadFocus, ThePromptNeverTakesTheFocusFromTheCallersWindow)
{
    CallersWindow caller;
    ASSERT_NE(caller.field, nullptr);
    ASSERT_TRUE(caller.TakeFocus());
    const unsigned gains = FocusGains(caller.field);

    for (Form form : {Form::Verify, Form::Modify, Form::Legal, Form::NoPin, Form::LegalNoPin}) {
        SCOPED_TRACE(Traits(form).name);
        Prompt prompt(form, true);
        ASSERT_TRUE(prompt.Made());
        EXPECT_TRUE(caller.HasFocus()) << "shown";
        prompt.NextPin();
        prompt.AddChar(3);
        prompt.DelChar();
        prompt.ClearChars();
        prompt.Accept();
        prompt.Cancel();
        prompt.Timeout();
        EXPECT_FALSE(prompt.ShouldAbort());
        EXPECT_TRUE(caller.HasFocus()) << "stepped";
        GUITHREADINFO gui = {sizeof gui};
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(prompt.window, nullptr), &gui));
        EXPECT_NE(gui.hwndActive, prompt.window);
        EXPECT_EQ(gui.hwndFocus, nullptr) << "no control of the library has the focus";
        prompt.Hide();
        EXPECT_TRUE(caller.HasFocus()) << "hidden";
    }
    EXPECT_EQ(FocusGains(caller.field), gains) << "the field lost the focus and gained it back";
}

// A click on Abort with the real mouse, given while the caller's window is in
// front.
TEST(PinPadFocus, AMouseClickOnAbortIsReported)
{
    CallersWindow caller;
    ASSERT_TRUE(caller.TakeFocus());
    Prompt prompt(Form::Verify, true);
    ASSERT_TRUE(prompt.Made());
    RECT button = {};
    GetWindowRect(prompt.Abort(), &button);
    SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    EXPECT_TRUE(WaitUntil([&] { return prompt.ShouldAbort(); }, kWaitMs, "the click to be reported"));
    EXPECT_TRUE(IsWindowVisible(prompt.window));
}

// Even once the user has brought the prompt to the front, the close keys and
// messages leave it on the screen: only the caller's hide request removes it.
TEST(PinPadFocus, NoKeyMakesThePromptGo)
{
    for (bool abortButton : {true, false}) {
        SCOPED_TRACE(abortButton ? "with Abort" : "without Abort");
        Prompt prompt(Form::Modify, abortButton);
        ASSERT_TRUE(prompt.Made());
        prompt.AddChar(2);
        SetForegroundWindow(prompt.window);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == prompt.window; }, kWaitMs,
                              "the prompt to come to the front"));

        PressRealKey(prompt.window, VK_ESCAPE);
        EXPECT_TRUE(IsWindowVisible(prompt.window)) << "Escape";
        PressRealKey(prompt.window, VK_RETURN);
        EXPECT_TRUE(IsWindowVisible(prompt.window)) << "Enter";
        ASSERT_EQ(GetForegroundWindow(), prompt.window);
        PressAltF4();
        Settle(prompt.window);
        EXPECT_TRUE(IsWindowVisible(prompt.window)) << "Alt+F4";
        CloseBox(prompt.window);
        PostMessageW(prompt.window, WM_CLOSE, 0, 0);
        Settle(prompt.window);
        EXPECT_TRUE(IsWindowVisible(prompt.window)) << "the close command";

        EXPECT_EQ(prompt.Echo(), L"**_____________");
        prompt.AddChar();
        EXPECT_EQ(prompt.Echo(), L"***____________") << "it still follows the reader";
        HWND window = prompt.window;
        prompt.Hide();
        EXPECT_FALSE(IsWindow(window));
    }
}
