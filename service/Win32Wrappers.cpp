/*
 * Turns Win32 thread, event and wait calls into status codes, with handles and indexes handed back
 * through pointers. The caller owns the handles: ThreadTerminate closes a thread's, ThreadJoin
 * leaves it open, and EventClose closes an event's. Both waits pass their raw result through
 * WaitResult, which makes an index of it.
 */
#include "Win32Wrappers.h"

uint32_t ThreadCreate(HANDLE* out, LPTHREAD_START_ROUTINE proc, void* context)
{
    SECURITY_ATTRIBUTES attributes = {};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = nullptr;
    attributes.bInheritHandle = FALSE;
    *out = CreateThread(&attributes, 0, proc, context, 0, nullptr);
    return *out ? 0 : ERROR_INVALID_HANDLE;
}

uint32_t ThreadTerminate(HANDLE thread, uint32_t exitCode)
{
    DWORD code = 0;
    if (!GetExitCodeThread(thread, &code))
        return 0;
    // A thread that has already ended is left alone, but its handle is closed all the same, so the
    // caller must not use it afterwards.
    if (code == STILL_ACTIVE)
        TerminateThread(thread, exitCode);
    CloseHandle(thread);
    return 0;
}

uint32_t ThreadJoin(HANDLE thread, uint32_t milliseconds)
{
    DWORD code = 0;
    if (!GetExitCodeThread(thread, &code))
        return ERROR_INVALID_HANDLE;
    if (code != STILL_ACTIVE)
        return 0;
    // A time-out gives the same code as a failed wait.
    return WaitForSingleObject(thread, milliseconds) == WAIT_OBJECT_0 ? 0 : ERROR_INVALID_HANDLE;
}

uint32_t ThreadCurrentId()
{
    return GetCurrentThreadId();
}

// The event is manual-reset and starts unsignalled: once set, it lets waiters through until
// EventReset.
uint32_t EventCreate(HANDLE* out)
{
    *out = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (*out)
        return 0;
    return GetLastError() == ERROR_INVALID_HANDLE ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND;
}

uint32_t EventClose(HANDLE event)
{
    if (CloseHandle(event) || GetLastError() == 0)
        return 0;
    return ERROR_INVALID_HANDLE;
}

uint32_t EventSet(HANDLE event)
{
    return SetEvent(event) ? 0 : ERROR_INVALID_HANDLE;
}

uint32_t EventReset(HANDLE event)
{
    return ResetEvent(event) ? 0 : ERROR_INVALID_HANDLE;
}

namespace {

uint32_t WaitResult(DWORD r, uint32_t count, int32_t* index)
{
    if (r == WAIT_TIMEOUT) {
        *index = -1;
        return 0;
    }
    // Abandoned mutexes must be tested before the range check below, which would reject them: with
    // two handles, WAIT_ABANDONED_0 + 1 gives index 1.
    if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + count) {
        *index = static_cast<int32_t>(r - WAIT_ABANDONED_0);
        return 0;
    }
    // This also catches WAIT_FAILED, the highest DWORD; index is then not written.
    if (r >= count)
        return ERROR_INVALID_HANDLE;
    *index = static_cast<int32_t>(r);
    return 0;
}

} // namespace

uint32_t WaitForAny(const HANDLE* handles, uint32_t count, uint32_t milliseconds, int32_t* index)
{
    return WaitResult(WaitForMultipleObjects(count, handles, FALSE, milliseconds), count, index);
}

uint32_t WaitForAnyOrInput(const HANDLE* handles, uint32_t count, uint32_t milliseconds, int32_t* index)
{
    const DWORD r = MsgWaitForMultipleObjectsEx(count, handles, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // Input is reported as the value just past the handles, hence one more: with two handles, 2
    // means input.
    return WaitResult(r, count + 1, index);
}
