/*
 * Finds the timer object behind a system timer id, the only link the timer procedure gets: Start
 * enters the object in a map and Stop takes it out.
 */
#include "ThreadTimer.h"

#include <map>

namespace {

// Running timers by their thread-timer id; GUI thread only.
std::map<UINT_PTR, CThreadTimerImpl*>& RunningTimers()
{
    static std::map<UINT_PTR, CThreadTimerImpl*> timers;
    return timers;
}

} // namespace

CThreadTimerImpl::~CThreadTimerImpl()
{
    if (m_id)
        Stop();
}

bool CThreadTimerImpl::Start(int milliseconds, bool oneShot)
{
    if (!wxTimerImpl::Start(milliseconds, oneShot))
        return false;
    if (m_id)
        Stop();
    m_id = ::SetTimer(nullptr, 0, static_cast<UINT>(m_milli), &CThreadTimerImpl::TimerProc);
    if (!m_id)
        return false;
    RunningTimers()[m_id] = this;
    return true;
}

void CThreadTimerImpl::Stop()
{
    if (!m_id)
        return;
    ::KillTimer(nullptr, m_id);
    RunningTimers().erase(m_id);
    m_id = 0;
}

void CALLBACK CThreadTimerImpl::TimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    auto& timers = RunningTimers();
    const auto found = timers.find(id);
    // KillTimer leaves a WM_TIMER that is already queued, so an id may arrive after its timer was
    // stopped.
    if (found == timers.end())
        return;
    CThreadTimerImpl* timer = found->second;
    // Stopped before the notification, so that a handler can start the timer again without that
    // being undone.
    if (timer->IsOneShot())
        timer->Stop();
    timer->Notify();
}

void ForgetThreadTimers()
{
    RunningTimers().clear();
}
