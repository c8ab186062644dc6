// Tests that link the library's code and put its GUI thread on a desktop of its
// own, so that the desktop switch has to move it to the input desktop and back.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

namespace kvtest {

// Gives the service the test's launcher that moves the GUI thread and tells
// where it is; once for each service.
void AddDesktopLauncher();
// Puts the GUI thread on the desktop through that launcher (its windows
// destroyed first, the toolkit's hooks stepping aside), which this adds to the
// service; true when it moved.
bool MoveGuiThreadTo(HDESK desktop);
// The name of the GUI thread's desktop; needs the launcher on the service.
std::wstring GuiThreadDesktop();

// A visible top-level window of this process with this title on a desktop.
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
