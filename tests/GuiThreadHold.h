// Holding the library's GUI thread from outside the library, as another
// module's message hook can: a WH_GETMESSAGE hook of the caller's on that
// thread blocks it on a message posted to it, until the end of the test. A
// shut-down then cannot end the thread within its join and terminates it.
#pragma once

#include <windows.h>

namespace kvtest {

class GuiThreadHold {
public:
    // The GUI thread is the thread of the window; waits until it is held.
    explicit GuiThreadHold(HWND window);
    // Lets the thread go on, if it still lives.
    ~GuiThreadHold();
    GuiThreadHold(const GuiThreadHold&) = delete;
    GuiThreadHold& operator=(const GuiThreadHold&) = delete;

    bool Held() const { return m_thread && m_isHeld; }
    // Waits until the thread is gone; true when it did not end by itself.
    bool Terminated() const;

    const DWORD thread;

private:
    HANDLE m_thread = nullptr;
    HHOOK m_hook = nullptr;
    bool m_isHeld = false;
};

} // namespace kvtest
