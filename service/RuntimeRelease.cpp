#include "RuntimeRelease.h"

#include "DialogService.h"

#include <windows.h>

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <iostream>

// The runtime's own release of its emergency exception arena, made for memory
// checkers; it declares it in no header.
namespace __gnu_cxx {
void __freeres() noexcept;
}

// The thread layer's record of a thread, as it keeps it in its TLS slot.
extern "C" void* __pth_gpointer_locked(pthread_t thread);

namespace {

std::atomic<bool> g_unloading{false};

// Every TLS slot a process can have: the ones in the thread's block and the
// expansion slots.
constexpr DWORD kTlsSlots = TLS_MINIMUM_AVAILABLE + 1024;

// The thread layer's TLS slot: the one that holds the record.
DWORD SlotHolding(void* record)
{
    for (DWORD slot = 0; slot < kTlsSlots; ++slot)
        if (TlsGetValue(slot) == record)
            return slot;
    return TLS_OUT_OF_INDEXES;
}

// Does for the calling thread what the loader does for a thread that ends: the
// image's TLS callbacks, the thread layer's among them, run with
// DLL_THREAD_DETACH. The thread layer closes the thread's record and runs the
// destructors of its thread-local values.
void DetachCallingThread(HMODULE module)
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
    if (!entry.VirtualAddress)
        return;
    const auto* tls = reinterpret_cast<const IMAGE_TLS_DIRECTORY*>(base + entry.VirtualAddress);
    for (auto* callback = reinterpret_cast<PIMAGE_TLS_CALLBACK*>(tls->AddressOfCallBacks); callback && *callback;
         ++callback)
        (*callback)(module, DLL_THREAD_DETACH, nullptr);
}

void ReleaseRuntime()
{
    // Asking for the thread's identity gives it a record if it had none.
    void* record = __pth_gpointer_locked(pthread_self());
    const DWORD slot = record ? SlotHolding(record) : TLS_OUT_OF_INDEXES;
    DetachCallingThread(g_savedInstance);
    // The thread layer keeps a closed record in a list for reuse; nothing uses
    // the list again once the library is unloaded.
    free(record);
    if (slot != TLS_OUT_OF_INDEXES)
        TlsFree(slot);
    __gnu_cxx::__freeres();
}

// Made before every other static object of the library, so destroyed after all
// of them: nothing of the library runs on the runtime after its release.
class CRuntimeRelease {
public:
    ~CRuntimeRelease()
    {
        if (g_unloading)
            ReleaseRuntime();
    }
};

__attribute__((init_priority(101))) CRuntimeRelease g_runtimeRelease;

} // namespace

void SettleRuntimeAfterLoad()
{
    DetachCallingThread(g_savedInstance);
    // The library writes nothing to the runtime's standard streams. The runtime
    // flushes them as it is unloaded, and after the flush of a unit-buffered
    // stream it asks whether an exception is in flight, which sets up the
    // thread layer's thread-local storage and a lock of it that nothing releases.
    std::cerr.unsetf(std::ios_base::unitbuf);
    std::wcerr.unsetf(std::ios_base::unitbuf);
}

void ReleaseRuntimeAfterUnload()
{
    g_unloading = true;
}
