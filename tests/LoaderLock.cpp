#include "LoaderLock.h"

#include <windows.h>
#include <winternl.h>

namespace kvtest {

namespace {

// The process environment block names the loader's lock; the system headers
// keep the field among the reserved ones.
constexpr size_t kLoaderLockOffset = 0x110;

RTL_CRITICAL_SECTION* LoaderLock()
{
    using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic = {};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return nullptr;
    auto* environment = reinterpret_cast<char*>(basic.PebBaseAddress);
    return *reinterpret_cast<RTL_CRITICAL_SECTION**>(environment + kLoaderLockOffset);
}

} // namespace

bool LoaderLockIsFree(int milliseconds)
{
    volatile RTL_CRITICAL_SECTION* lock = LoaderLock();
    if (!lock)
        return false;
    for (int waited = 0;; waited += 10) {
        // Free and uncontended: no owner, and the count at its resting value.
        if (lock->LockCount == -1 && lock->OwningThread == nullptr)
            return true;
        if (waited >= milliseconds)
            return false;
        Sleep(10);
    }
}

LoaderHold::LoaderHold() : m_lock(LoaderLock())
{
    if (m_lock)
        EnterCriticalSection(static_cast<CRITICAL_SECTION*>(m_lock));
}

LoaderHold::~LoaderHold()
{
    if (m_lock)
        LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(m_lock));
}

} // namespace kvtest
