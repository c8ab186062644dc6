// A Win32 thread object whose body is the virtual Run.
#pragma once

#include <windows.h>
#include <atomic>
#include <cstdint>

class CThread {
public:
    CThread() = default;
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    bool Start(uint64_t param);
    void Terminate();
    // For a thread that ends by itself and runs none of the library's code any
    // more: closes its handle, without waiting for the thread or terminating it.
    void Detach();
    bool Join(uint32_t milliseconds);
    bool IsRunning() const { return m_running; }
    uint32_t ThreadId() const { return m_threadId; }

protected:
    virtual void Run(uint64_t param);

private:
    struct StartContext {
        CThread* thread;
        uint64_t param;
    };
    static DWORD WINAPI ThreadProc(void* context);

    HANDLE m_handle = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<uint32_t> m_threadId{0};
    StartContext m_startContext{nullptr, 0};
    int32_t m_priority = THREAD_PRIORITY_NORMAL;
};
