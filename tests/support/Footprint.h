// What this process holds of the system: its open handles by object type, its
// memory, its threads and its TLS slots. Shared by the tests and the benchmark;
// needs no test framework.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <string>

namespace kvtest {

// The open handles of this process, counted by object type.
using HandleCounts = std::map<std::wstring, long>;
HandleCounts OpenHandles();
long Total(const HandleCounts& counts);
// The types whose counts differ, with the difference: "Event +2, Semaphore +4".
std::string HandleChange(const HandleCounts& before, const HandleCounts& after);

// Memory in use, in bytes: the busy blocks of every heap of the process and all
// committed private memory outside the heaps but for the stacks and thread
// blocks of the running threads. Stable where committed private memory as a
// whole is not: a heap keeps the pages of freed blocks committed and grows in
// steps, so that the committed total moves with the heap's fragmentation, and a
// running thread's stack, like the area of the thread blocks, stays committed as
// far as it has ever reached. The stack of an ended thread that the system keeps
// counts. A thread of its own ends first: the system may free the
// stack of the thread that ended last only when the next one ends (Wine does).
// Allocates nothing while it counts, so that holding results of OpenHandles
// beside it changes nothing.
size_t MemoryInUse();
// All committed private memory of the process, in bytes.
size_t CommittedPrivateMemory();

// The threads of this process.
size_t ThreadCount();

// The lowest free TLS slot: a slot that stays allocated moves it up.
DWORD LowestFreeTlsSlot();

} // namespace kvtest
