#include "DialogService.h"

#include "Launchers.h"
#include "ModalShutdown.h"
#include "Runner.h"
#include "SlimCondition.h"

#include <wx/app.h>
#include <wx/msw/private.h>

#include <mutex>

HINSTANCE g_savedInstance = nullptr;
CDialogService* CDialogService::s_instance = nullptr;

namespace {

// Guards the singleton and the registration of the launchers.
CSlimLock& ServiceLock()
{
    static CSlimLock lock;
    return lock;
}

// The toolkit is one per process: a new service starts its GUI thread only
// once the GUI thread of the service before it has ended. Both under ServiceLock.
int g_destroying = 0;
CSlimCondition& DestroyedSignal()
{
    static CSlimCondition signal;
    return signal;
}

constexpr uint32_t kStartWaitMs = 180;
constexpr uint32_t kStopWaitMs = 300;

// The launchers in the order the service offers requests to them.
const MessageHandler kLaunchers[] = {
    HandleMessageBox,   HandleBioNotice,    HandleTokenSelection,     HandlePinEntry,     HandleTranslation,
    HandleEnrolmentHint, HandleKeyGenNotice, HandleLegalPinEntry,     HandleDigitalIdSelection,
    HandleUnblockMethod, HandleChangePin,    HandleUnblockThroughCR,  HandlePinPad,
};

} // namespace

CDialogService::CDialogService()
{
    m_started = new CEvent;
    m_quit = new CEvent;
    m_runner = new CWXRunner(m_started, m_quit);
}

CDialogService::~CDialogService()
{
    delete m_request;
    delete m_started;
    delete m_quit;
}

bool CDialogService::Start()
{
    m_request = new CEvent;
    // The toolkit registers its window classes and finds its resources through
    // this handle: it must be the library's before the toolkit starts.
    m_previousInstance = wxGetInstance();
    wxSetInstance(g_savedInstance ? g_savedInstance : GetModuleHandleW(nullptr));
    m_runner->Start(reinterpret_cast<uint64_t>(m_request));
    m_started->Wait(kStartWaitMs);
    return m_runner->IsRunning();
}

bool CDialogService::Stop(bool unloading)
{
    if (!m_runner->IsRunning())
        return true;
    if (unloading)
        m_runner->ParkWhenEnded();
    m_quit->Set();
    // An open dialog ends as cancelled, so that the loop sees the quit.
    WakeForModalShutdown(m_runner->ThreadId());
    return unloading ? m_runner->WaitUntilEnded(kStopWaitMs) : m_runner->Join(kStopWaitMs);
}

CDialogService* CDialogService::GetInstanceLocked(std::unique_lock<CSlimLock>& lock)
{
    DestroyedSignal().Wait(lock, [] { return g_destroying == 0 || s_instance; });
    if (!s_instance) {
        auto* service = new CDialogService;
        service->Start();
        s_instance = service;
    }
    return s_instance;
}

CDialogService* CDialogService::GetInstance()
{
    std::unique_lock<CSlimLock> lock(ServiceLock());
    return GetInstanceLocked(lock);
}

CDialogService* CDialogService::GetRegisteredLocked(std::unique_lock<CSlimLock>& lock)
{
    CDialogService* service = GetInstanceLocked(lock);
    if (!service->m_handlersRegistered) {
        for (MessageHandler launcher : kLaunchers)
            service->AddHandler(launcher);
        service->m_handlersRegistered = true;
    }
    return service;
}

void CDialogService::DestroyInstance(bool unloading)
{
    CDialogService* service = nullptr;
    {
        std::lock_guard<CSlimLock> guard(ServiceLock());
        service = s_instance;
        s_instance = nullptr;
        if (service)
            ++g_destroying;
    }
    if (!service) {
        ReleaseIdleMessageEvents();
        return;
    }
    if (service->m_runner) {
        // Unloading, a GUI thread that ended its toolkit exits by itself once the
        // unload is done, or, when it cannot, waits to be taken away (it holds
        // nothing then). Any other one that is not done in time is terminated as
        // the last resort.
        const bool ended = service->Stop(unloading);
        if (ended && unloading && service->m_runner->ExitsByItself())
            service->m_runner->Detach();
        else if (!ended || unloading)
            service->m_runner->Terminate();
        // Nobody may wait for ever: what the loop did not complete fails now.
        service->m_runner->FailPending();
        // Callers woken above leave their calls; only then the service goes.
        while (service->m_users.load() != 0)
            Sleep(1);
        delete service->m_runner;
        service->m_runner = nullptr;
    }
    const HINSTANCE previous = service->m_previousInstance;
    delete service;
    wxSetInstance(previous);
    {
        std::lock_guard<CSlimLock> guard(ServiceLock());
        --g_destroying;
    }
    DestroyedSignal().NotifyAll();
    ReleaseIdleMessageEvents();
}

bool CDialogService::Send(CMessage* message)
{
    if (!m_runner->IsRunning())
        return false;
    if (!m_runner->Enqueue(message, m_request))
        return false;
    message->WaitForCompletion();
    return message->WasDelivered();
}

void CDialogService::AddHandler(MessageHandler handler)
{
    m_runner->AddHandler(handler);
}

uint32_t CDialogService::SetParentWindow(HWND window)
{
    DWORD process = 0;
    if (!window || !IsWindow(window) || !GetWindowThreadProcessId(window, &process) ||
        process != GetCurrentProcessId())
        return ERROR_NOT_ENOUGH_MEMORY;
    uint32_t result = ERROR_NOT_ENOUGH_MEMORY;
    CMessage message(kRequestSetParentWindow, reinterpret_cast<uint64_t>(window), &result);
    if (!Send(&message))
        return ERROR_NOT_ENOUGH_MEMORY;
    return result;
}

CDialogService* GetDialogService()
{
    std::unique_lock<CSlimLock> lock(ServiceLock());
    return CDialogService::GetRegisteredLocked(lock);
}

CServiceUse::CServiceUse()
{
    // Counted under the service lock, so that DestroyInstance either sees the use
    // or has already taken the service away.
    std::unique_lock<CSlimLock> lock(ServiceLock());
    m_service = CDialogService::GetRegisteredLocked(lock);
    ++m_service->m_users;
}

CServiceUse::~CServiceUse()
{
    --m_service->m_users;
}

bool SendRequest(CMessage* message)
{
    CServiceUse service;
    return service->Send(message);
}
