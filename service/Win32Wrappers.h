// Thin Win32 wrappers for threads and events. They never throw: 0 is success,
// 6 (ERROR_INVALID_HANDLE) failure, 2 (ERROR_FILE_NOT_FOUND) where named.
#pragma once

#include <windows.h>
#include <cstdint>

uint32_t ThreadCreate(HANDLE* out, LPTHREAD_START_ROUTINE proc, void* context);
uint32_t ThreadTerminate(HANDLE thread, uint32_t exitCode);
uint32_t ThreadJoin(HANDLE thread, uint32_t milliseconds);
uint32_t ThreadCurrentId();

uint32_t EventCreate(HANDLE* out);
uint32_t EventClose(HANDLE event);
uint32_t EventSet(HANDLE event);
uint32_t EventReset(HANDLE event);

// Waits until one of the handles is signalled. index is -1 on time-out.
uint32_t WaitForAny(const HANDLE* handles, uint32_t count, uint32_t milliseconds, int32_t* index);

// Waits until one of the handles is signalled or the calling thread has input:
// a posted or sent window message, a timer, a paint, a key or the mouse. Input
// that is already in the thread's queue counts too. index is the signalled
// handle (the lowest one when several are), count for input, -1 on time-out.
uint32_t WaitForAnyOrInput(const HANDLE* handles, uint32_t count, uint32_t milliseconds, int32_t* index);
