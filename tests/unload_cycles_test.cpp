// Loading and unloading the library over and over, as a host that loads the
// middleware for each operation does. A cycle loads the library, translates a
// text, shows and hides the key-generation notice and a PIN-pad prompt, and
// unloads it, with DLG_Finalize first or without, the library loaded by the
// unloading thread or by another thread of the host that lives on: it leaves no
// handle, no thread and no TLS slot behind, and next to no memory. Measured over
// many cycles after a few that warm up what stays for good (the system
// libraries the toolkit loads).
#include "Footprint.h"
#include "Library.h"
#include "LoadCycle.h"
#include "Ui.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace kvtest;

namespace {

constexpr int kWarmUpCycles = 3;
constexpr int kCycles = 20;
// The system's own noise over all the cycles.
constexpr long kHandleNoise = 2;
constexpr DWORD kTlsSlotNoise = 2;
// Next to nothing a cycle after DLG_Finalize. Unloaded without it, the toolkit
// is cleaned up under the loader lock and leaves the state whose clean-up would
// free a system library (the displays', under 3 KB a cycle); what the bound
// there catches is a GUI thread's stack or the toolkit as a whole left behind.
constexpr size_t kMemoryAfterFinalize = 2 * 1024;
constexpr size_t kMemoryWithoutFinalize = 8 * 1024;

struct CycleCase {
    const char* name;
    bool finalize;      // DLG_Finalize before FreeLibrary
    bool loadElsewhere; // loaded by another thread of the host, which lives on
    size_t memoryPerCycle;
};

std::ostream& operator<<(std::ostream& out, const CycleCase& c)
{
    return out << c.name;
}

// A thread of the host that loads the library when asked and lives on.
class CLoadingThread {
public:
    CLoadingThread() : m_thread([this] { Serve(); }) {}
    ~CLoadingThread()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_quit = true;
        m_changed.notify_all();
        const bool ended = m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_ended; });
        lock.unlock();
        if (ended) {
            m_thread.join();
        } else {
            ADD_FAILURE() << "the loading thread did not end";
            m_thread.detach();
        }
    }

    HMODULE Load()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_asked = true;
        m_loaded = nullptr;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return !m_asked; }))
            ADD_FAILURE() << "the loading thread did not load the library in time";
        return m_loaded;
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [this] { return m_asked || m_quit; });
            if (m_quit) {
                m_ended = true;
                m_changed.notify_all();
                return;
            }
            m_loaded = LoadLibraryW(L"kvdlg1.dll");
            m_asked = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_asked = false;
    bool m_quit = false;
    bool m_ended = false;
    HMODULE m_loaded = nullptr;
    std::thread m_thread;
};

// Cycles, their library loaded by the host's loading thread or this one: empty
// when all went well, else what went wrong in the first that failed.
std::string Cycles(int count, const CycleCase& c, CLoadingThread* loader)
{
    for (int i = 0; i < count; ++i) {
        const std::string failed = UseAndUnload(loader ? loader->Load() : LoadLibraryW(L"kvdlg1.dll"), c.finalize);
        if (!failed.empty())
            return "cycle " + std::to_string(i + 1) + ": " + failed;
    }
    return std::string();
}

class UnloadCycles : public testing::TestWithParam<CycleCase> {};

} // namespace

TEST_P(UnloadCycles, LeaveNothingBehind)
{
    const CycleCase& c = GetParam();
    // The test program loaded the library as it started; the cycles begin with
    // none loaded.
    FreeLibrary(Library());
    ASSERT_EQ(GetModuleHandleW(L"kvdlg1.dll"), nullptr) << "the library stayed loaded";
    std::unique_ptr<CLoadingThread> loader;
    if (c.loadElsewhere)
        loader = std::make_unique<CLoadingThread>();
    // The host's own threads. A GUI thread parked by an unload ends once the
    // unload is done.
    const size_t hostThreads = ThreadCount();
    const auto libraryThreadsEnd = [&] {
        return WaitUntil([&] { return ThreadCount() <= hostThreads; }, kWaitMs,
                         "the library's threads to end after their unloads");
    };
    ASSERT_EQ(Cycles(kWarmUpCycles, c, loader.get()), "") << "warming up";
    ASSERT_TRUE(libraryThreadsEnd());

    // The handle counts, kept on the heap, are made before the first memory
    // count and after the second, so that both memory counts see them alike.
    const HandleCounts handlesBefore = OpenHandles();
    const DWORD tlsBefore = LowestFreeTlsSlot();
    const size_t memoryBefore = MemoryInUse();
    ASSERT_EQ(Cycles(kCycles, c, loader.get()), "");
    EXPECT_TRUE(libraryThreadsEnd());
    const size_t memoryAfter = MemoryInUse();
    const HandleCounts handlesAfter = OpenHandles();
    const DWORD tlsAfter = LowestFreeTlsSlot();

    EXPECT_LE(Total(handlesAfter) - Total(handlesBefore), kHandleNoise)
        << kCycles << " cycles left handles: " << HandleChange(handlesBefore, handlesAfter);
    EXPECT_LE(tlsAfter, tlsBefore + kTlsSlotNoise)
        << kCycles << " cycles left TLS slots: the lowest free one went from " << tlsBefore << " to " << tlsAfter;
    const double perCycle = (static_cast<double>(memoryAfter) - static_cast<double>(memoryBefore)) / kCycles;
    EXPECT_LE(perCycle, c.memoryPerCycle) << "memory in use grew by " << perCycle / 1024 << " KB a cycle";
}

INSTANTIATE_TEST_SUITE_P(
    Host, UnloadCycles,
    testing::Values(CycleCase{"WithFinalizeFirst", true, false, kMemoryAfterFinalize},
                    CycleCase{"WithoutFinalize", false, false, kMemoryWithoutFinalize},
                    CycleCase{"LoadedByAThreadThatLivesOn", true, true, kMemoryAfterFinalize}),
    [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });
