/*
 * Finds a window by polling the windows of a named desktop, and holds a desktop in use from a
 * thread that owns a window there and sleeps until the keeper is destroyed.
 */
#include "Desktops.h"

#include "Ui.h"

namespace kvtest {

HWND FindOnDesktop(const wchar_t* desktop, const std::wstring& title, int milliseconds)
{
    HDESK handle = OpenDesktopW(desktop, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    struct Search {
        const std::wstring* title;
        HWND found;
    } search = {&title, nullptr};
    WaitUntil(
        [&] {
            EnumDesktopWindows(
                handle,
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    DWORD process = 0;
                    GetWindowThreadProcessId(window, &process);
                    wchar_t text[256] = {};
                    // Reads the stored title without sending the window a message, so a busy GUI
                    // thread cannot block the search. Titles over 255 characters are cut and do
                    // not match.
                    InternalGetWindowText(window, text, 256);
                    // The style: Wine reports a window on a desktop other than the
                    // asking thread's as not visible.
                    const bool shown = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
                    if (process == GetCurrentProcessId() && shown && *s->title == text)
                        s->found = window;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        milliseconds, "the dialog on the input desktop");
    if (handle)
        CloseDesktop(handle);
    return search.found;
}

DesktopKeeper::DesktopKeeper(HDESK desktop)
    : m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_thread([this, desktop] {
          // Must come before the window is made: a thread that already has windows cannot change
          // its desktop.
          SetThreadDesktop(desktop);
          HWND window =
              CreateWindowExW(0, L"STATIC", L"keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
          WaitForSingleObject(m_stop, INFINITE);
          DestroyWindow(window);
      })
{
}

DesktopKeeper::~DesktopKeeper()
{
    // The thread must be gone before its event is closed. It destroys the window itself, since
    // only the creating thread may.
    SetEvent(m_stop);
    m_thread.join();
    CloseHandle(m_stop);
}

} // namespace kvtest
