#include "Footprint.h"

#include <tlhelp32.h>
#include <winternl.h>

namespace kvtest {

namespace {

// NtQueryObject(ObjectTypeInformation), which the SDK headers do not describe.
constexpr ULONG kObjectTypeInformation = 2;
// Handles are numbered in steps of four, and a new one takes the lowest free
// number: past the highest open handle only free numbers follow. A run of free
// numbers this long ends the search.
constexpr ULONG_PTR kHandleStep = 4;
constexpr ULONG_PTR kFreeRunToEnd = 4096;

using QueryObject = NTSTATUS(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

// The type of an open handle of this process; false for a number that names none.
bool TypeOf(QueryObject query, HANDLE handle, std::wstring* type)
{
    // An OBJECT_TYPE_INFORMATION: its name comes first, as a UNICODE_STRING.
    alignas(8) char buffer[1024];
    ULONG length = 0;
    if (query(handle, kObjectTypeInformation, buffer, sizeof buffer, &length) != 0)
        return false;
    const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer);
    if (!name->Buffer || name->Length == 0)
        *type = L"(unnamed type)";
    else
        *type = std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
    return true;
}

bool IsCommittedPrivate(const MEMORY_BASIC_INFORMATION& region)
{
    return region.State == MEM_COMMIT && region.Type == MEM_PRIVATE;
}

// Calls f with the id of each thread of this process.
template <typename F>
void ForEachThread(F f)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Thread32First(snapshot, &entry); ok; ok = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            f(entry.th32ThreadID);
    CloseHandle(snapshot);
}

// The thread block of a running thread of this process, or null.
const NT_TIB* ThreadBlockOf(DWORD threadId)
{
    using QueryThread = NTSTATUS(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    // Looked up at each call: a static would make the program's runtime set up
    // its own thread state in the middle of a count.
    const auto query =
        reinterpret_cast<QueryThread>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread"));
    // THREAD_BASIC_INFORMATION: the exit status, then the thread block.
    struct BasicInformation {
        NTSTATUS exitStatus;
        PVOID threadBlock;
        ULONG_PTR rest[4];
    } info = {};
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId);
    if (!thread)
        return nullptr;
    const bool known = query && query(thread, 0, &info, sizeof info, nullptr) == 0;
    CloseHandle(thread);
    return known ? static_cast<const NT_TIB*>(info.threadBlock) : nullptr;
}

// Wine frees the stack of a thread that has ended only when the next thread
// ends: a thread of no work ends, so that the stack kept is always its own.
// One that does not end in time is left (the thread count then tells).
void EndAThread()
{
    HANDLE thread = CreateThread(nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, nullptr);
    if (!thread)
        return;
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
}

} // namespace

HandleCounts OpenHandles()
{
    // Each number of this process is asked for in turn. The system-wide list of
    // handles is not used: Wine's server runs off the end of the handle table of
    // a process that has none yet, so that asking for it while another program
    // starts brings the server down, and every program of the session with it.
    HandleCounts counts;
    const auto queryObject =
        reinterpret_cast<QueryObject>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject"));
    if (!queryObject)
        return counts;
    std::wstring type;
    for (ULONG_PTR value = kHandleStep, freeRun = 0; freeRun < kFreeRunToEnd; value += kHandleStep) {
        if (TypeOf(queryObject, reinterpret_cast<HANDLE>(value), &type)) {
            ++counts[type];
            freeRun = 0;
        } else {
            ++freeRun;
        }
    }
    return counts;
}

long Total(const HandleCounts& counts)
{
    long total = 0;
    for (const auto& entry : counts)
        total += entry.second;
    return total;
}

std::string HandleChange(const HandleCounts& before, const HandleCounts& after)
{
    HandleCounts change = after;
    for (const auto& [type, count] : before)
        change[type] -= count;
    std::string text;
    for (const auto& [type, count] : change) {
        if (count == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::string(type.begin(), type.end()) + (count > 0 ? " +" : " ") + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

size_t MemoryInUse()
{
    EndAThread();

    // Allocations left out of the count: the heaps' regions and large blocks,
    // which count by their busy blocks, and the stacks and thread blocks of the
    // threads that are running: a stack stays committed as deep as its thread
    // has called, the area of the thread blocks as far as the most threads that
    // were alive at once (a fixed table, so that counting allocates nothing).
    constexpr size_t kMaxBases = 4096;
    void* excluded[kMaxBases];
    size_t excludedCount = 0;
    auto exclude = [&](const void* address) {
        MEMORY_BASIC_INFORMATION region;
        if (!VirtualQuery(address, &region, sizeof region))
            return;
        for (size_t i = 0; i < excludedCount; ++i)
            if (excluded[i] == region.AllocationBase)
                return;
        if (excludedCount < kMaxBases)
            excluded[excludedCount++] = region.AllocationBase;
    };

    size_t busy = 0;
    HANDLE heaps[256];
    const DWORD heapCount = GetProcessHeaps(256, heaps);
    for (DWORD h = 0; h < heapCount && h < 256; ++h) {
        if (!HeapLock(heaps[h]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[h], &entry)) {
            exclude(entry.lpData);
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        }
        HeapUnlock(heaps[h]);
    }
    ForEachThread([&](DWORD id) {
        if (const NT_TIB* block = ThreadBlockOf(id)) {
            exclude(block);
            exclude(block->StackLimit);
        }
    });

    size_t outside = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region);
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (!IsCommittedPrivate(region))
            continue;
        bool left = false;
        for (size_t i = 0; i < excludedCount && !left; ++i)
            left = excluded[i] == region.AllocationBase;
        if (!left)
            outside += region.RegionSize;
    }
    return busy + outside;
}

size_t CommittedPrivateMemory()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region);
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize)
        if (IsCommittedPrivate(region))
            total += region.RegionSize;
    return total;
}

size_t ThreadCount()
{
    size_t count = 0;
    ForEachThread([&](DWORD) { ++count; });
    return count;
}

DWORD LowestFreeTlsSlot()
{
    const DWORD slot = TlsAlloc();
    if (slot != TLS_OUT_OF_INDEXES)
        TlsFree(slot);
    return slot;
}

} // namespace kvtest
