#include "Runner.h"

#include "DllApp.h"
#include "ModalShutdown.h"
#include "ModelessWindows.h"
#include "ParentWindow.h"
#include "ToolkitLookups.h"
#include "ToolkitModules.h"
#include "Win32Wrappers.h"

#include <wx/init.h>
#include <wx/log.h>

#include <chrono>

namespace {

// The id of a GUI thread that was terminated while the toolkit was up, or 0:
// the next GUI thread first forgets what names that thread or its windows, and
// then cleans up the toolkit it left running.
std::atomic<uint32_t> g_toolkitLeftRunningBy{0};

// Swallows every log record: the library writes no log, and the toolkit must
// never open a message box for one on the GUI thread.
class CSilentLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

void SilenceToolkit()
{
    wxSetAssertHandler(nullptr);
    delete wxLog::SetActiveTarget(new CSilentLog);
    wxLog::EnableLogging(false);
}

// Sleeps until there is something to do: a request (r), the quit (q), or a
// window message, timer or other input of the thread (neither). The quit event
// comes first among the handles, so that a request is reported only while the
// quit is not set. Should the wait itself fail, the thread polls instead.
void WaitForWork(CEvent* request, CEvent* quit, bool* r, bool* q)
{
    const HANDLE events[] = {quit->Handle(), request->Handle()};
    int32_t index = -1;
    if (WaitForAnyOrInput(events, 2, INFINITE, &index) == 0) {
        *q = index == 0;
        *r = index == 1;
        return;
    }
    *r = request->Wait(10);
    *q = quit->Wait(0);
}

} // namespace

CWXRunner::CWXRunner(CEvent* started, CEvent* quit) : m_started(started), m_quit(quit)
{
}

CWXRunner::~CWXRunner()
{
    // The thread must not outlive the object it runs in.
    if (IsRunning())
        Terminate();
    FailPending();
}

void CWXRunner::AddHandler(MessageHandler handler)
{
    std::lock_guard<CSlimLock> guard(m_lock);
    m_handlers.push_back(handler);
}

bool CWXRunner::Enqueue(CMessage* message, CEvent* request)
{
    std::lock_guard<CSlimLock> guard(m_lock);
    if (m_closed)
        return false;
    // The event is set while requests are waiting: only the first one sets it.
    if (m_queue.empty())
        request->Set();
    m_queue.push_back(message);
    return true;
}

CMessage* CWXRunner::TakeRequest(CEvent* request)
{
    std::lock_guard<CSlimLock> guard(m_lock);
    CMessage* message = nullptr;
    if (!m_queue.empty()) {
        message = m_queue.front();
        m_queue.pop_front();
    }
    // The event stays set while requests are waiting.
    if (m_queue.empty())
        request->Reset();
    m_current = message;
    return message;
}

void CWXRunner::Handle(CMessage* message)
{
    std::vector<MessageHandler> handlers;
    {
        std::lock_guard<CSlimLock> guard(m_lock);
        handlers = m_handlers;
    }
    bool delivered = true;
    bool accepted = false;
    try {
        if (message->GetId() == kRequestSetParentWindow)
            accepted = HandleParentWindowRequest(message);
        else
            for (MessageHandler handler : handlers)
                if (handler(message)) {
                    accepted = true;
                    break;
                }
    } catch (...) {
        delivered = false;
    }
    // A dialog ended or refused by the shut-down answered nothing.
    if (TakeModalShutdownCancel())
        delivered = false;
    {
        std::lock_guard<CSlimLock> guard(m_lock);
        m_current = nullptr;
    }
    message->Complete(delivered, accepted);
}

void CWXRunner::CloseQueue()
{
    std::lock_guard<CSlimLock> guard(m_lock);
    m_closed = true;
    for (CMessage* message : m_queue)
        message->Complete(false, false);
    m_queue.clear();
}

void CWXRunner::FailPending()
{
    // The lock may have died with a terminated thread; the thread is gone then,
    // so nothing else touches the queue but senders, which the closed flag stops.
    std::unique_lock<CSlimLock> guard(m_lock, std::defer_lock);
    guard.try_lock_for(std::chrono::milliseconds(200));
    if (m_toolkitUp)
        g_toolkitLeftRunningBy = ThreadId();
    m_closed = true;
    if (m_current) {
        m_current->Complete(false, false);
        m_current = nullptr;
    }
    for (CMessage* message : m_queue)
        message->Complete(false, false);
    m_queue.clear();
}

void CWXRunner::Run(uint64_t param)
{
    CEvent* request = reinterpret_cast<CEvent*>(param);

    if (const uint32_t cutOff = g_toolkitLeftRunningBy.exchange(0)) {
        SilenceToolkit();
        ForgetCutOffThread(cutOff);
        wxEntryCleanup();
    }
    SilenceToolkit();
    wxApp::SetInitializerFunction(&CreateDllApp);
    int argc = 0;
    wxChar* argv[] = {nullptr};
    // Up from the first step of the start: a thread terminated half-way through
    // leaves a toolkit that the next one has to clean up.
    m_toolkitUp = true;
    if (!wxEntryStart(argc, argv)) {
        m_toolkitUp = false;
        CloseQueue();
        return;
    }
    SilenceToolkit();
    MakeToolkitLookups();
    StartModalShutdown(m_quit);
    m_started->Set();

    for (;;) {
        bool r = false;
        bool q = false;
        WaitForWork(request, m_quit, &r, &q);
        if (r && !q) {
            if (CMessage* message = TakeRequest(request))
                Handle(message);
            continue;
        }
        // One message at a time, never waiting for one: input that the queue
        // reports may be dropped as it is taken (a mouse message that belongs
        // to another thread by then, or that a hook skips), and a wait for a
        // further message would leave queued requests waiting with it. The
        // next wait returns at once while input is left.
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (q)
            break;
    }

    CloseQueue();
    StopModalShutdown();
    TakeDownModelessWindows();
    if (m_parkWhenEnded)
        LeaveLibraryModulesOutOfCleanup();
    wxEntryCleanup();
    m_toolkitUp = false;
    if (m_parkWhenEnded)
        Park();
}

void CWXRunner::ParkWhenEnded()
{
    m_parkWhenEnded = true;
}

bool CWXRunner::WaitUntilEnded(uint32_t milliseconds)
{
    return m_ended.Wait(milliseconds);
}

bool CWXRunner::ExitsByItself() const
{
    return m_exitsByItself;
}

void CWXRunner::Park()
{
    // The thread tells the stopper that it is parked, then exits, both through
    // calls of the system queued to itself: its alertable wait runs them one
    // after the other, so that once the stopper wakes no more of the library's
    // code runs on the thread (the library may be unmapped next). Exiting waits
    // for the loader lock: the thread ends once the unload is done. A thread
    // that exits leaves nothing behind, where the system may keep the stack and
    // the message queue of a terminated one (Wine does).
    const HANDLE self = GetCurrentThread();
    if (QueueUserAPC(reinterpret_cast<PAPCFUNC>(&SetEvent), self, reinterpret_cast<ULONG_PTR>(m_ended.Handle()))) {
        m_exitsByItself = QueueUserAPC(reinterpret_cast<PAPCFUNC>(&ExitThread), self, 0) != 0;
        while (m_exitsByItself)
            SleepEx(INFINITE, TRUE);
    }
    // Otherwise the thread waits, holding nothing, to be terminated. Signalling
    // and waiting are one call, and the wait is not alertable: an alerted wait
    // would signal again (Wine), and return to code that may be gone.
    SignalObjectAndWait(m_ended.Handle(), self, INFINITE, FALSE);
    m_ended.Set();
    for (;;)
        Sleep(INFINITE);
}
