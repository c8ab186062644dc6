#include "ThreadEnd.h"

#include <mutex>
#include <set>

namespace kvtest {

namespace {

// Never destroyed: threads may still end while the program's statics go.
std::mutex& EndedLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::set<DWORD>& Ended()
{
    static auto* ended = new std::set<DWORD>;
    return *ended;
}

void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_THREAD_DETACH)
        return;
    std::lock_guard<std::mutex> guard(EndedLock());
    Ended().insert(GetCurrentThreadId());
}

} // namespace

bool EndedByItself(DWORD threadId, int milliseconds)
{
    for (int waited = 0;; waited += 10) {
        {
            std::lock_guard<std::mutex> guard(EndedLock());
            if (Ended().count(threadId))
                return true;
        }
        if (waited >= milliseconds)
            return false;
        Sleep(10);
    }
}

} // namespace kvtest

// The program's TLS callback, called on every thread's attach and detach.
extern "C" {
__attribute__((section(".CRT$XLF"), used)) PIMAGE_TLS_CALLBACK kvtest_thread_end = kvtest::OnThreadEvent;
}
