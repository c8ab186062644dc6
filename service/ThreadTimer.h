// Timers of the GUI thread without a window: SetTimer with no window posts
// WM_TIMER to the thread, and dispatching it calls the timer procedure. They
// keep running when the desktop switch destroys the thread's windows.
#pragma once

#include <windows.h>

#include <wx/private/timer.h>

class CThreadTimerImpl : public wxTimerImpl {
public:
    explicit CThreadTimerImpl(wxTimer* timer) : wxTimerImpl(timer) {}
    ~CThreadTimerImpl() override;

    bool Start(int milliseconds = -1, bool oneShot = false) override;
    void Stop() override;
    bool IsRunning() const override { return m_id != 0; }

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);

    UINT_PTR m_id = 0;
};

// GUI thread, after the GUI thread before it was cut off (terminated): forgets
// that thread's timers, which went with it. Their objects are not looked at.
void ForgetThreadTimers();
