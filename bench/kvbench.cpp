// kvbench: measures the frame's request path through the exports.
//   - the time from LoadLibrary to the first answered request,
//   - the round trip of a translation request, one caller and eight at once
//     (median and 99th percentile),
//   - the GUI thread's CPU time over ten idle seconds.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kvdlg1.h"

namespace {

using Clock = std::chrono::steady_clock;
using TranslateFn = decltype(&DLG_GetTranslationUTF8);

std::set<DWORD> Threads()
{
    std::set<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Thread32First(snapshot, &entry); ok; ok = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.insert(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void Report(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    const double p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    std::printf("%-34s median %8.1f us   p99 %8.1f us   (%zu requests)\n", what, median, p99, samples.size());
}

std::vector<double> RoundTrips(TranslateFn translate, int count)
{
    std::vector<double> samples;
    samples.reserve(count);
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        uint64_t size = sizeof buffer;
        const auto start = Clock::now();
        translate("Enter PIN", buffer, &size);
        samples.push_back(Microseconds(Clock::now() - start));
    }
    return samples;
}

double CpuMilliseconds(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(thread, &created, &exited, &kernel, &user);
    auto value = [](FILETIME t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (value(kernel) + value(user)) / 10000.0;
}

} // namespace

int main()
{
    GetDesktopWindow();
    const std::set<DWORD> before = Threads();

    const auto loadStart = Clock::now();
    HMODULE module = LoadLibraryW(L"kvdlg1.dll");
    if (!module) {
        std::printf("kvdlg1.dll did not load\n");
        return 1;
    }
    auto translate = reinterpret_cast<TranslateFn>(GetProcAddress(module, "DLG_GetTranslationUTF8"));
    char buffer[64];
    uint64_t size = sizeof buffer;
    const uint32_t status = translate("Enter PIN", buffer, &size);
    const double firstAnswer = Microseconds(Clock::now() - loadStart) / 1000.0;
    std::printf("LoadLibrary to first answered request: %.1f ms (status 0x%08X)\n", firstAnswer, status);

    RoundTrips(translate, 200); // warm-up
    Report("translation, one caller", RoundTrips(translate, 5000));

    std::vector<std::vector<double>> perCaller(8);
    std::vector<std::thread> callers;
    for (auto& samples : perCaller)
        callers.emplace_back([&samples, translate] { samples = RoundTrips(translate, 1000); });
    for (std::thread& caller : callers)
        caller.join();
    std::vector<double> all;
    for (const auto& samples : perCaller)
        all.insert(all.end(), samples.begin(), samples.end());
    Report("translation, eight callers at once", all);

    // The GUI thread is the one the first request started.
    DWORD gui = 0;
    for (DWORD thread : Threads())
        if (!before.count(thread) && thread != GetCurrentThreadId())
            gui = thread;
    HANDLE guiThread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, gui);
    if (guiThread) {
        const double cpuStart = CpuMilliseconds(guiThread);
        Sleep(10000);
        std::printf("GUI thread CPU time over 10 idle seconds: %.1f ms\n", CpuMilliseconds(guiThread) - cpuStart);
        CloseHandle(guiThread);
    } else {
        std::printf("GUI thread not found\n");
    }
    reinterpret_cast<decltype(&DLG_Finalize)>(GetProcAddress(module, "DLG_Finalize"))();
    return 0;
}
