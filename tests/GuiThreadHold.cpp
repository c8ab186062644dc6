#include "GuiThreadHold.h"

#include "ThreadEnd.h"
#include "Ui.h"

namespace kvtest {

namespace {

// Posted to the GUI thread itself: the hook holds the thread on it.
constexpr UINT kHoldMessage = WM_APP + 0x2C7;

// Never closed: a thread still held at the end of the test waits on them.
HANDLE g_held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
HANDLE g_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);

LRESULT CALLBACK HoldingHook(int code, WPARAM removal, LPARAM data)
{
    const MSG* msg = reinterpret_cast<const MSG*>(data);
    if (code == HC_ACTION && !msg->hwnd && msg->message == kHoldMessage) {
        SetEvent(g_held);
        WaitForSingleObject(g_release, 4 * kWaitMs);
    }
    return CallNextHookEx(nullptr, code, removal, data);
}

} // namespace

GuiThreadHold::GuiThreadHold(HWND window) : thread(GetWindowThreadProcessId(window, nullptr))
{
    ResetEvent(g_held);
    ResetEvent(g_release);
    m_thread = thread ? OpenThread(SYNCHRONIZE, FALSE, thread) : nullptr;
    if (m_thread)
        m_hook = SetWindowsHookExW(WH_GETMESSAGE, HoldingHook, nullptr, thread);
    if (m_hook && PostThreadMessageW(thread, kHoldMessage, 0, 0))
        m_isHeld = WaitForSingleObject(g_held, kWaitMs) == WAIT_OBJECT_0;
}

GuiThreadHold::~GuiThreadHold()
{
    SetEvent(g_release);
    if (!m_thread)
        return;
    // A terminated thread's hooks went with it.
    if (m_hook && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT)
        UnhookWindowsHookEx(m_hook);
    CloseHandle(m_thread);
}

bool GuiThreadHold::Terminated() const
{
    return m_thread && WaitForSingleObject(m_thread, kWaitMs) == WAIT_OBJECT_0 && !EndedByItself(thread, 0);
}

} // namespace kvtest
