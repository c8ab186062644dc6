// A lock for data that callers' threads and the GUI thread take on every
// request. It is a slim reader/writer lock: a contended take waits on the
// lock's address, where the runtime's mutex waits on a kernel semaphore and pays
// a trip to the kernel (under Wine, to its server) for every contended take and
// release. It needs no clean-up either: the runtime's mutexes and shared
// mutexes make their objects on first use and never free them, so that each
// load of the library would leave them behind.
#pragma once

#include <windows.h>

#include <chrono>

class CSlimLock {
public:
    CSlimLock() = default;
    CSlimLock(const CSlimLock&) = delete;
    CSlimLock& operator=(const CSlimLock&) = delete;

    void lock() { AcquireSRWLockExclusive(&m_lock); }
    void unlock() { ReleaseSRWLockExclusive(&m_lock); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&m_lock) != 0; }

    // Shared by readers (std::shared_lock).
    void lock_shared() { AcquireSRWLockShared(&m_lock); }
    void unlock_shared() { ReleaseSRWLockShared(&m_lock); }
    bool try_lock_shared() { return TryAcquireSRWLockShared(&m_lock) != 0; }

    // For a system condition variable that waits on the lock.
    PSRWLOCK Native() { return &m_lock; }

    // Tries for at most the given time, looking again every millisecond.
    template <typename Rep, typename Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period>& time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (!try_lock()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            Sleep(1);
        }
        return true;
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
};
