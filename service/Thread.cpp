/*
 * Runs the virtual Run on a Win32 thread and tracks it by a handle and a running flag, which the
 * thread itself clears once Run returns.
 */
#include "Thread.h"
#include "Win32Wrappers.h"

CThread::~CThread()
{
    if (m_running)
        Terminate();
    else if (m_handle)
        CloseHandle(m_handle);
}

bool CThread::Start(uint64_t param)
{
    if (m_running)
        return false;
    // A body that ended by itself leaves its handle open, so it is closed before a new start
    // overwrites it.
    if (m_handle) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
    // Kept in a member because the new thread may read it after Start has returned.
    m_startContext = {this, param};
    // Set before the thread runs, so that a body that ends at once clears it.
    m_running = true;
    const bool created = ThreadCreate(&m_handle, &CThread::ThreadProc, &m_startContext) == 0;
    if (!created)
        m_running = false;
    else
        SetThreadPriority(m_handle, m_priority);
    return created;
}

DWORD WINAPI CThread::ThreadProc(void* context)
{
    auto* start = static_cast<StartContext*>(context);
    CThread* self = start->thread;
    self->m_threadId = ThreadCurrentId();
    self->Run(start->param);
    self->m_running = false;
    return 0;
}

void CThread::Run(uint64_t)
{
}

void CThread::Terminate()
{
    if (!m_running)
        return;
    ThreadTerminate(m_handle, 0);
    m_handle = nullptr;
    m_running = false;
}

void CThread::Detach()
{
    if (!m_running)
        return;
    CloseHandle(m_handle);
    m_handle = nullptr;
    m_running = false;
}

bool CThread::Join(uint32_t milliseconds)
{
    // Without a handle there is nothing to wait for, which counts as joined.
    if (!m_handle)
        return true;
    return ThreadJoin(m_handle, milliseconds) == 0;
}
