// Desktops for the tests that put the GUI thread on a desktop of its own: a
// window looked up on a named desktop, and a keeper that holds a desktop open.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

namespace kvtest {

// Waits for a visible top-level window of this process with this title on a
// desktop; null (and a test failure) when none appears in time.
HWND FindOnDesktop(const wchar_t* desktop, const std::wstring& title, int milliseconds);

// Keeps a desktop in use by a window of its own: Wine closes a desktop that
// nobody uses for a while, even while handles to it are still open.
class DesktopKeeper {
public:
    explicit DesktopKeeper(HDESK desktop);
    ~DesktopKeeper();
    DesktopKeeper(const DesktopKeeper&) = delete;
    DesktopKeeper& operator=(const DesktopKeeper&) = delete;

private:
    HANDLE m_stop;
    std::thread m_thread;
};

} // namespace kvtest
