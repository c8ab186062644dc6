// The process-wide dialog service: owns the GUI thread and its events, queues
// the callers' requests and blocks each caller until its request is handled.
#pragma once

#include "Message.h"
#include "SlimLock.h"

#include <windows.h>

#include <atomic>
#include <mutex>

class CWXRunner;

// The library's module handle, stored on process attach.
extern HINSTANCE g_savedInstance;

class CDialogService {
public:
    static CDialogService* GetInstance();
    // unloading: called under the loader lock, as the library is unloaded.
    static void DestroyInstance(bool unloading = false);

    // False when the GUI thread is not running or the request was not taken;
    // true once the GUI thread took and completed it.
    bool Send(CMessage* message);
    void AddHandler(MessageHandler handler);
    // Makes the caller's window the parent of later dialogs: 0, or 8 when the
    // toolkit has no window for it (or it is not a window of this process).
    uint32_t SetParentWindow(HWND window);

private:
    friend class CServiceUse;
    CDialogService();
    ~CDialogService();
    bool Start();
    bool Stop(bool unloading);

    CWXRunner* m_runner = nullptr;
    CEvent* m_started = nullptr;
    CEvent* m_quit = nullptr;
    CEvent* m_request = nullptr;
    HINSTANCE m_previousInstance = nullptr;
    bool m_handlersRegistered = false;
    std::atomic<int> m_users{0};

    static CDialogService* GetInstanceLocked(std::unique_lock<CSlimLock>& lock);
    static CDialogService* GetRegisteredLocked(std::unique_lock<CSlimLock>& lock);

    static CDialogService* s_instance;
    friend CDialogService* GetDialogService();
};

// The service, created and given its launchers on first use.
CDialogService* GetDialogService();

// Holds the service for the duration of one call, so that DLG_Finalize on
// another thread never frees it under a caller that is still using it.
class CServiceUse {
public:
    CServiceUse();
    ~CServiceUse();
    CServiceUse(const CServiceUse&) = delete;
    CServiceUse& operator=(const CServiceUse&) = delete;

    CDialogService* operator->() const { return m_service; }

private:
    CDialogService* m_service;
};

// Sends a request through the service, creating it on first use.
bool SendRequest(CMessage* message);
