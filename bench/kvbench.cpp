// kvbench: what the library costs its callers, each figure beside the same
// work done by hand with raw Win32 in the same run, as a ratio.
//   - the raw hand-off between two threads (a manual-reset event pair) next to
//     the round trip of a translation request, one caller (the two taken in
//     turn, in blocks) and eight at once;
//   - a raw Win32 window with the PIN dialog's kinds and number of controls on a
//     fresh thread next to the first PIN dialog, both measured from process start
//     (LoadLibrary is the library's first step) to visible and painted, each in a
//     fresh process; the same raw window again on the warm thread next to the
//     second PIN dialog, from the call to visible. The PIN dialog's caller is a
//     thread that is there before the clock starts, and visible means the same
//     for both: shown, with nothing of the window or its controls left to paint;
//   - the split of the first dialog's time: LoadLibrary, the first answered
//     request (the toolkit's start), the first dialog from its call until its
//     window exists, is shown and is painted;
//   - what Wine itself costs on that path, each in a fresh process: loading
//     comctl32.dll, which the toolkit needs and the raw window does not, and a
//     thread's first top-level window (hidden, no controls), which both pay;
//   - the time from posting a window message to a window of the GUI thread until
//     the thread takes it for dispatching, with no request pending;
//   - the GUI thread's CPU time over ten idle seconds, and again with a modeless
//     notice up once the library shows one;
//   - FreeLibrary while a caller waits in a question box, and in a PIN dialog,
//     each in a fresh process, from the call until the library is unloaded (the
//     dialog is shown and painted before), with what the caller was told.
//   - what a load/unload cycle (a translation, the key-generation notice and a
//     PIN-pad prompt, then FreeLibrary) leaves behind, with DLG_Finalize first
//     and without: handles, TLS slots, threads, memory in use (the heaps' busy
//     blocks and the committed private memory outside the heaps and the running
//     threads' stacks and thread blocks, as the tests measure it) and all
//     committed private memory, each the mean of many cycles after a few warm-up
//     ones, in fresh processes.
// The process-level figures are medians of several fresh processes (KVBENCH_RUNS,
// 7 by default). Every wait has a time-out; a figure that could not be taken is
// printed as "not available".
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Footprint.h"
#include "LoadCycle.h"
#include "kvdlg1.h"

namespace {

using Clock = std::chrono::steady_clock;
using TranslateFn = decltype(&DLG_GetTranslationUTF8);

constexpr int kWaitMs = 20000;
constexpr double kNotAvailable = -1;

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return kNotAvailable;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double Percentile99(std::vector<double> samples)
{
    if (samples.empty())
        return kNotAvailable;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// ---- windows: found without sending them anything ------------------------------

std::wstring Title(HWND window)
{
    wchar_t buffer[256] = {};
    const int length = InternalGetWindowText(window, buffer, 256);
    return std::wstring(buffer, length > 0 ? length : 0);
}

HWND FindOwnWindow(const wchar_t* title)
{
    struct Search {
        const wchar_t* title;
        HWND found;
    } search = {title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && Title(window) == s->title) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Nothing of the window or its children is left to paint.
bool Painted(HWND window)
{
    if (GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool painted = true;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
                *reinterpret_cast<bool*>(param) = false;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&painted));
    return painted;
}

// When a window of this process with the title first existed, was shown and had
// been painted, each measured from `from`, in milliseconds.
struct Appearance {
    double exists = kNotAvailable;
    double shown = kNotAvailable;
    double painted = kNotAvailable;
    HWND window = nullptr;
};

Appearance WatchFor(const wchar_t* title, Clock::time_point from)
{
    Appearance seen;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Clock::now() < deadline) {
        if (!seen.window)
            seen.window = FindOwnWindow(title);
        if (seen.window) {
            const double now = Milliseconds(Clock::now() - from);
            if (seen.exists < 0)
                seen.exists = now;
            if (seen.shown < 0 && IsWindowVisible(seen.window))
                seen.shown = now;
            if (seen.shown >= 0 && Painted(seen.window)) {
                seen.painted = Milliseconds(Clock::now() - from);
                return seen;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return seen;
}

bool WaitGone(HWND window)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Clock::now() < deadline) {
        if (!IsWindow(window))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// ---- child processes -------------------------------------------------------------

// A child prints one line of "name=value" pairs; the parent reads them back.
void PrintFigures(const std::map<std::string, double>& figures)
{
    for (const auto& [name, value] : figures)
        std::printf("%s=%.3f ", name.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
}

std::map<std::string, double> RunChild(const wchar_t* mode)
{
    std::map<std::string, double> figures;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + mode;

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return figures;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return figures;
    }
    std::string output;
    char chunk[512];
    DWORD read = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &read, nullptr) && read > 0)
        output.append(chunk, read);
    CloseHandle(readEnd);
    if (WaitForSingleObject(process.hProcess, kWaitMs) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    size_t at = 0;
    while (at < output.size()) {
        const size_t end = output.find_first_of(" \r\n", at);
        const std::string pair = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            figures[pair.substr(0, equals)] = std::atof(pair.c_str() + equals + 1);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return figures;
}

// ---- the raw Win32 window ----------------------------------------------------------

constexpr wchar_t kRawTitle[] = L"Raw window";
constexpr UINT kBuildWindow = WM_APP + 1;

LRESULT CALLBACK RawWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The PIN dialog's controls, made by hand: a rich edit for the PIN, four static
// texts, two 16x16 pictures and two buttons, in the message font, shown topmost.
HWND BuildRawWindow(HINSTANCE instance, HFONT font, HICON icon)
{
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT, L"KvBenchRaw",
                                  kRawTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 400, 300, 320,
                                  220, nullptr, nullptr, instance, nullptr);
    struct Child {
        const wchar_t* className;
        const wchar_t* text;
        DWORD style;
        int x, y, w, h;
    };
    const Child children[] = {
        {L"STATIC", L"Please enter the PIN of your token.", SS_LEFT, 10, 10, 290, 16},
        {L"STATIC", L"Enter PIN:", SS_LEFT, 10, 32, 290, 16},
        {L"RICHEDIT50W", L"", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 52, 290, 24},
        {L"STATIC", nullptr, SS_ICON | SS_CENTERIMAGE, 10, 84, 16, 16},
        {L"STATIC", L"Minimum PIN length 4 bytes", SS_LEFT, 32, 84, 270, 16},
        {L"STATIC", nullptr, SS_ICON | SS_CENTERIMAGE, 10, 104, 16, 16},
        {L"STATIC", L"Maximum PIN length 8 bytes", SS_LEFT, 32, 104, 270, 16},
        {L"BUTTON", L"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED, 140, 140, 75, 25},
        {L"BUTTON", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 225, 140, 75, 25},
    };
    int id = 100;
    for (const Child& c : children) {
        HWND control = CreateWindowExW(0, c.className, c.text ? c.text : L"", WS_CHILD | WS_VISIBLE | c.style, c.x,
                                       c.y, c.w, c.h, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                       instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (!c.text)
            SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetFocus(GetDlgItem(window, 102));
    return window;
}

// The builder thread: makes the window at once, then again on each kBuildWindow.
DWORD WINAPI RawWindowThread(void*)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    LoadLibraryW(L"msftedit.dll");
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RawWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"KvBenchRaw";
    RegisterClassW(&windowClass);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(32516), IMAGE_ICON, 16, 16, LR_SHARED));

    BuildRawWindow(instance, font, icon);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!msg.hwnd && msg.message == kBuildWindow) {
            BuildRawWindow(instance, font, icon);
            continue;
        }
        if (!IsDialogMessageW(GetActiveWindow(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}

// The raw window on a fresh thread from process start, then again on the warm
// thread from the request to build it.
int RawChild(Clock::time_point processStart)
{
    std::map<std::string, double> figures;
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, RawWindowThread, nullptr, 0, &threadId);
    const Appearance first = WatchFor(kRawTitle, processStart);
    figures["raw_first"] = first.painted;
    if (first.window) {
        PostMessageW(first.window, WM_CLOSE, 0, 0);
        WaitGone(first.window);
        const auto call = Clock::now();
        PostThreadMessageW(threadId, kBuildWindow, 0, 0);
        const Appearance second = WatchFor(kRawTitle, call);
        figures["raw_second"] = second.painted;
        if (second.window) {
            PostMessageW(second.window, WM_CLOSE, 0, 0);
            WaitGone(second.window);
        }
    }
    PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, kWaitMs);
    CloseHandle(thread);
    PrintFigures(figures);
    return 0;
}

// ---- Wine's own costs -----------------------------------------------------------------

DWORD WINAPI FirstWindowThread(void* param)
{
    const auto start = Clock::now();
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    *static_cast<double*>(param) = window ? Milliseconds(Clock::now() - start) : kNotAvailable;
    if (window)
        DestroyWindow(window);
    return 0;
}

// LoadLibrary of comctl32.dll, then a hidden top-level window on a fresh thread.
int FloorChild()
{
    std::map<std::string, double> figures;
    const auto load = Clock::now();
    figures["comctl32"] = LoadLibraryW(L"comctl32.dll") ? Milliseconds(Clock::now() - load) : kNotAvailable;
    double firstWindow = kNotAvailable;
    HANDLE thread = CreateThread(nullptr, 0, FirstWindowThread, &firstWindow, 0, nullptr);
    if (thread && WaitForSingleObject(thread, kWaitMs) == WAIT_OBJECT_0)
        figures["first_window"] = firstWindow;
    if (thread)
        CloseHandle(thread);
    PrintFigures(figures);
    return 0;
}

// ---- the PIN dialog through the export ------------------------------------------------

constexpr int kCancelId = 5101;

// The caller's thread exists before the clock starts, as in a program that
// calls the library from a thread of its own: each call is handed to it, so
// that no thread is created on the measured path (the raw window's measured
// path makes none either, but for the builder that stands for the GUI thread).
// The unload figures have it wait in the question box as well.
struct PinCall {
    decltype(&DLG_ShowPinDialog) show = nullptr;
    // Set instead, the caller asks the question of the unlock box.
    decltype(&DLG_ShowUnlockTokenDialog) ask = nullptr;
    uint32_t told = 0;
    PinDialogArgs args = {"Token", 4, 8, 1, 0, 0};
    uint8_t bytes[16] = {};
    PinBuffer pin = {bytes, sizeof bytes};
    HANDLE go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> quit{false};
    HANDLE thread = CreateThread(nullptr, 0, Body, this, 0, nullptr);

    PinCall(const PinCall&) = delete;
    PinCall() = default;
    ~PinCall()
    {
        quit = true;
        SetEvent(go);
        WaitForSingleObject(thread, kWaitMs);
        CloseHandle(thread);
        CloseHandle(go);
        CloseHandle(done);
    }

    static DWORD WINAPI Body(void* param)
    {
        auto* call = static_cast<PinCall*>(param);
        while (WaitForSingleObject(call->go, INFINITE) == WAIT_OBJECT_0 && !call->quit) {
            call->told = call->ask ? call->ask() : call->show(&call->args, &call->pin);
            SetEvent(call->done);
        }
        return 0;
    }
    void Start() { SetEvent(go); }
    // Cancels the dialog and waits for the export to return.
    bool End(HWND dialog)
    {
        if (!dialog)
            return false;
        PostMessageW(GetDlgItem(dialog, kCancelId), BM_CLICK, 0, 0);
        return WaitForSingleObject(done, kWaitMs) == WAIT_OBJECT_0;
    }
};

constexpr wchar_t kPinTitle[] = L"Enter PIN";

// The first PIN dialog of a fresh process, from LoadLibrary to painted.
int PinChild(PinCall& call, Clock::time_point processStart, bool split)
{
    std::map<std::string, double> figures;
    HMODULE module = LoadLibraryW(L"kvdlg1.dll");
    if (!module)
        return 1;
    figures["load"] = Milliseconds(Clock::now() - processStart);
    call.show = reinterpret_cast<decltype(&DLG_ShowPinDialog)>(GetProcAddress(module, "DLG_ShowPinDialog"));
    auto finalize = reinterpret_cast<decltype(&DLG_Finalize)>(GetProcAddress(module, "DLG_Finalize"));

    if (split) {
        // The toolkit's start: the first request answered.
        auto translate = reinterpret_cast<TranslateFn>(GetProcAddress(module, "DLG_GetTranslationUTF8"));
        char buffer[64];
        uint64_t size = sizeof buffer;
        const auto startCall = Clock::now();
        translate("Enter PIN", buffer, &size);
        figures["start"] = Milliseconds(Clock::now() - startCall);
        for (const char* which : {"first", "second"}) {
            const auto callTime = Clock::now();
            call.Start();
            const Appearance seen = WatchFor(kPinTitle, callTime);
            const std::string prefix = std::string(which) + "_";
            figures[prefix + "exists"] = seen.exists;
            figures[prefix + "shown"] = seen.shown;
            figures[prefix + "painted"] = seen.painted;
            if (!call.End(seen.window))
                break;
            WaitGone(seen.window);
        }
    } else {
        call.Start();
        const Appearance seen = WatchFor(kPinTitle, processStart);
        figures["pin_first"] = seen.painted;
        call.End(seen.window);
    }
    finalize();
    PrintFigures(figures);
    return 0;
}

// ---- FreeLibrary with a dialog open ---------------------------------------------------

// The library loaded, the caller waiting in the question box (box) or the PIN
// dialog once it is painted, and FreeLibrary timed until the library is
// unloaded.
int UnloadChild(PinCall& call, bool box)
{
    std::map<std::string, double> figures;
    HMODULE module = LoadLibraryW(L"kvdlg1.dll");
    if (!module)
        return 1;
    if (box)
        call.ask = reinterpret_cast<decltype(&DLG_ShowUnlockTokenDialog)>(
            GetProcAddress(module, "DLG_ShowUnlockTokenDialog"));
    else
        call.show = reinterpret_cast<decltype(&DLG_ShowPinDialog)>(GetProcAddress(module, "DLG_ShowPinDialog"));
    call.Start();
    if (WatchFor(box ? L"Question" : kPinTitle, Clock::now()).painted >= 0) {
        const auto start = Clock::now();
        FreeLibrary(module);
        figures["unload"] = Milliseconds(Clock::now() - start);
        figures["unloaded"] = GetModuleHandleW(L"kvdlg1.dll") ? 0 : 1;
        figures["not_delivered"] = WaitForSingleObject(call.done, kWaitMs) == WAIT_OBJECT_0 && call.told == 0x80003000u;
    }
    PrintFigures(figures);
    return 0;
}

// ---- request path and the idle GUI thread, in this process ------------------------------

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

// The hand-off the request path is built on, done by hand: one thread sets an
// event and waits for the answer of the other, which resets it and answers.
std::vector<double> RawHandOffs(int count)
{
    HANDLE request = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE answer = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> stop{false};
    std::thread server([&] {
        while (WaitForSingleObject(request, kWaitMs) == WAIT_OBJECT_0 && !stop) {
            ResetEvent(request);
            SetEvent(answer);
        }
    });
    std::vector<double> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        SetEvent(request);
        WaitForSingleObject(answer, kWaitMs);
        ResetEvent(answer);
        samples.push_back(Microseconds(Clock::now() - start));
    }
    stop = true;
    SetEvent(request);
    server.join();
    CloseHandle(request);
    CloseHandle(answer);
    return samples;
}

double CpuMilliseconds(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(thread, &created, &exited, &kernel, &user);
    auto value = [](FILETIME t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (value(kernel) + value(user)) / 10000.0;
}

// A window of the thread: a top-level one (hidden ones count), else a
// message-only one.
HWND WindowOfThread(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM param) -> BOOL {
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    for (HWND window = nullptr; !found && (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        if (GetWindowThreadProcessId(window, nullptr) == thread)
            found = window;
    return found;
}

// The thread of the library's that owns windows: the GUI thread.
DWORD FindGuiThread(const std::set<DWORD>& before)
{
    DWORD candidate = 0;
    for (DWORD thread : Threads()) {
        if (before.count(thread) || thread == GetCurrentThreadId())
            continue;
        if (WindowOfThread(thread))
            return thread;
        candidate = thread;
    }
    return candidate;
}

// Posted-message probe: a hook on the GUI thread notes when the thread takes the
// probe message off its queue to dispatch it.
constexpr WPARAM kProbeMark = 0x6B7662;
HANDLE g_probeTaken = nullptr;
std::atomic<int64_t> g_probeTakenAt{0};

LRESULT CALLBACK ProbeHook(int code, WPARAM removal, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_NULL && msg->wParam == kProbeMark) {
        g_probeTakenAt = Clock::now().time_since_epoch().count();
        SetEvent(g_probeTaken);
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

// Median microseconds from PostMessage to the GUI thread's taking the message.
double PostedMessageLatency(DWORD guiThread, HWND window, int count)
{
    if (!window)
        return kNotAvailable;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, ProbeHook, nullptr, guiThread);
    if (!hook)
        return kNotAvailable;
    g_probeTaken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<double> samples;
    for (int i = 0; i < count; ++i) {
        ResetEvent(g_probeTaken);
        const auto posted = Clock::now();
        if (!PostMessageW(window, WM_NULL, kProbeMark, i))
            break;
        if (WaitForSingleObject(g_probeTaken, kWaitMs) != WAIT_OBJECT_0)
            break;
        const Clock::time_point taken{Clock::duration(g_probeTakenAt.load())};
        samples.push_back(Microseconds(taken - posted));
        // Spread the probes evenly over 10 ms, whatever the thread's rhythm.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + (i * 3709) % 10000));
    }
    UnhookWindowsHookEx(hook);
    CloseHandle(g_probeTaken);
    return samples.size() == static_cast<size_t>(count) ? Median(samples) : kNotAvailable;
}

double IdleCpu(HANDLE guiThread, int seconds)
{
    const double start = CpuMilliseconds(guiThread);
    Sleep(seconds * 1000);
    return CpuMilliseconds(guiThread) - start;
}

// ---- report --------------------------------------------------------------------------

std::string Figure(double value, const char* unit)
{
    if (value < 0)
        return "not available";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

std::string Ratio(double value, double base)
{
    if (value < 0 || base <= 0)
        return "not available";
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value / base);
    return text;
}

void Line(const char* what, const std::string& value, const std::string& extra = std::string())
{
    std::printf("  %-52s %16s  %s\n", what, value.c_str(), extra.c_str());
}

// Median of one figure over the child runs that had it.
double ChildMedian(const std::vector<std::map<std::string, double>>& runs, const char* name)
{
    std::vector<double> values;
    for (const auto& run : runs) {
        const auto found = run.find(name);
        if (found != run.end() && found->second >= 0)
            values.push_back(found->second);
    }
    return Median(values);
}

// Medians over fresh processes, and in how many of them the library went and the
// caller was told that nothing was answered.
void UnloadFigures(int runs)
{
    std::vector<std::map<std::string, double>> box, pin;
    for (int i = 0; i < runs; ++i) {
        box.push_back(RunChild(L"--unload-box"));
        pin.push_back(RunChild(L"--unload-pin"));
    }
    auto told = [](const std::vector<std::map<std::string, double>>& results) {
        int good = 0;
        for (const auto& run : results) {
            const auto unloaded = run.find("unloaded");
            const auto notDelivered = run.find("not_delivered");
            good += unloaded != run.end() && unloaded->second > 0 && notDelivered != run.end() &&
                    notDelivered->second > 0;
        }
        return std::to_string(good) + " of " + std::to_string(results.size()) + " unloaded, caller not answered";
    };
    std::printf("FreeLibrary with a dialog open, median of %d fresh processes:\n", runs);
    Line("FreeLibrary with a question box open", Figure(ChildMedian(box, "unload"), "ms"),
         told(box) + " (aim 1000 ms at most)");
    Line("FreeLibrary with a PIN dialog open", Figure(ChildMedian(pin, "unload"), "ms"),
         told(pin) + " (aim 1000 ms at most)");
    std::fflush(stdout);
}

// ---- load/unload cycles -----------------------------------------------------------------

constexpr int kWarmUpCycles = 3;
constexpr int kMeasuredCycles = 20;

// Load/unload cycles in this fresh process: what each leaves behind, the mean of
// the measured cycles after the warm-up ones (handles, TLS slots and threads a
// cycle, KB a cycle).
int CyclesChild(bool finalize)
{
    std::map<std::string, double> figures;
    const size_t threads = kvtest::ThreadCount();
    // A GUI thread parked by an unload ends once the unload is done.
    const auto libraryThreadsEnd = [threads] {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
        while (kvtest::ThreadCount() > threads && Clock::now() < deadline)
            Sleep(1);
    };
    for (int i = 0; i < kWarmUpCycles; ++i)
        if (!kvtest::UseAndUnload(LoadLibraryW(L"kvdlg1.dll"), finalize).empty())
            return 1;
    libraryThreadsEnd();
    const kvtest::HandleCounts handles = kvtest::OpenHandles();
    const DWORD tls = kvtest::LowestFreeTlsSlot();
    const double inUse = static_cast<double>(kvtest::MemoryInUse());
    const double committed = static_cast<double>(kvtest::CommittedPrivateMemory());
    for (int i = 0; i < kMeasuredCycles; ++i)
        if (!kvtest::UseAndUnload(LoadLibraryW(L"kvdlg1.dll"), finalize).empty())
            return 1;
    libraryThreadsEnd();
    figures["in_use"] = (static_cast<double>(kvtest::MemoryInUse()) - inUse) / 1024 / kMeasuredCycles;
    figures["committed"] = (static_cast<double>(kvtest::CommittedPrivateMemory()) - committed) / 1024 / kMeasuredCycles;
    figures["handles"] =
        static_cast<double>(kvtest::Total(kvtest::OpenHandles()) - kvtest::Total(handles)) / kMeasuredCycles;
    figures["tls"] = (static_cast<double>(kvtest::LowestFreeTlsSlot()) - tls) / kMeasuredCycles;
    figures["threads"] = (static_cast<double>(kvtest::ThreadCount()) - threads) / kMeasuredCycles;
    PrintFigures(figures);
    return 0;
}

// The median of a figure that may be below zero, over the runs that had it.
std::string MedianChange(const std::vector<std::map<std::string, double>>& runs, const char* name, const char* unit)
{
    std::vector<double> values;
    for (const auto& run : runs) {
        const auto found = run.find(name);
        if (found != run.end())
            values.push_back(found->second);
    }
    if (values.empty())
        return "not available";
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%+.2f %s", values[values.size() / 2], unit);
    return text;
}

void PrintLoadUnloadCycles(int runs)
{
    std::vector<std::map<std::string, double>> withFinalize, withoutFinalize;
    for (int i = 0; i < runs; ++i) {
        withFinalize.push_back(RunChild(L"--cycles-finalize"));
        withoutFinalize.push_back(RunChild(L"--cycles"));
    }
    std::printf("What a load/unload cycle leaves behind, mean of %d cycles after %d, median of %d fresh processes:\n",
                kMeasuredCycles, kWarmUpCycles, runs);
    const std::pair<const char*, const std::vector<std::map<std::string, double>>*> variants[] = {
        {"with DLG_Finalize first", &withFinalize}, {"without DLG_Finalize", &withoutFinalize}};
    for (const auto& [variant, figures] : variants) {
        const std::string prefix = std::string(variant) + ": ";
        Line((prefix + "handles").c_str(), MedianChange(*figures, "handles", "a cycle"));
        Line((prefix + "TLS slots").c_str(), MedianChange(*figures, "tls", "a cycle"));
        Line((prefix + "threads").c_str(), MedianChange(*figures, "threads", "a cycle"));
        Line((prefix + "memory in use").c_str(), MedianChange(*figures, "in_use", "KB a cycle"));
        Line((prefix + "committed private memory").c_str(), MedianChange(*figures, "committed", "KB a cycle"),
             "(heaps and thread blocks grow in steps)");
    }
    std::fflush(stdout);
}

int Parent()
{
    int runs = 7;
    if (const char* text = std::getenv("KVBENCH_RUNS"))
        runs = std::max(1, std::atoi(text));

    // Fresh processes, taken in turn so that the machine's load falls on all alike.
    std::vector<std::map<std::string, double>> raw, pin, split, floor;
    for (int i = 0; i < runs; ++i) {
        raw.push_back(RunChild(L"--raw-window"));
        pin.push_back(RunChild(L"--first-pin"));
        split.push_back(RunChild(L"--split"));
        floor.push_back(RunChild(L"--floor"));
    }
    const double rawFirst = ChildMedian(raw, "raw_first");
    const double rawSecond = ChildMedian(raw, "raw_second");
    const double pinFirst = ChildMedian(pin, "pin_first");
    const double pinSecond = ChildMedian(split, "second_painted");

    std::printf("Dialogs, median of %d fresh processes each:\n", runs);
    Line("raw Win32 window, process start to painted", Figure(rawFirst, "ms"));
    Line("first PIN dialog, LoadLibrary to painted", Figure(pinFirst, "ms"),
         "ratio " + Ratio(pinFirst, rawFirst) + " of the raw window (aim 1.5x)");
    Line("raw Win32 window again on the warm thread", Figure(rawSecond, "ms"));
    Line("second PIN dialog, call to painted", Figure(pinSecond, "ms"),
         "ratio " + Ratio(pinSecond, rawSecond) + " of the raw window (aim 2x)");
    const double comctl32 = ChildMedian(floor, "comctl32");
    const double rawWithComctl32 = rawFirst < 0 || comctl32 < 0 ? kNotAvailable : rawFirst + comctl32;
    std::printf("What Wine itself costs on that path, median of %d fresh processes:\n", runs);
    Line("LoadLibrary of comctl32.dll (the toolkit needs it)", Figure(comctl32, "ms"));
    Line("a thread's first top-level window (both pay it)", Figure(ChildMedian(floor, "first_window"), "ms"));
    Line("raw Win32 window plus comctl32.dll's load", Figure(rawWithComctl32, "ms"),
         "first PIN dialog " + Ratio(pinFirst, rawWithComctl32) + " of it");
    std::printf("Split of the first dialog:\n");
    Line("LoadLibrary", Figure(ChildMedian(split, "load"), "ms"));
    Line("first answered request (the toolkit's start)", Figure(ChildMedian(split, "start"), "ms"));
    Line("first dialog: call to window made", Figure(ChildMedian(split, "first_exists"), "ms"));
    Line("first dialog: call to shown", Figure(ChildMedian(split, "first_shown"), "ms"));
    Line("first dialog: call to painted", Figure(ChildMedian(split, "first_painted"), "ms"));
    Line("second dialog: call to window made", Figure(ChildMedian(split, "second_exists"), "ms"));
    Line("second dialog: call to shown", Figure(ChildMedian(split, "second_shown"), "ms"));
    std::fflush(stdout);
    UnloadFigures(runs);
    PrintLoadUnloadCycles(runs);

    // The request path, in this process.
    GetDesktopWindow();
    const std::set<DWORD> before = Threads();
    const auto loadStart = Clock::now();
    HMODULE module = LoadLibraryW(L"kvdlg1.dll");
    if (!module) {
        std::printf("kvdlg1.dll did not load\n");
        return 1;
    }
    auto translate = reinterpret_cast<TranslateFn>(GetProcAddress(module, "DLG_GetTranslationUTF8"));
    auto export_ = [module](const char* name) { return GetProcAddress(module, name); };
    char buffer[64];
    uint64_t size = sizeof buffer;
    const uint32_t status = translate("Enter PIN", buffer, &size);
    const double firstAnswer = Milliseconds(Clock::now() - loadStart);

    RawHandOffs(200);
    RoundTrips(translate, 200); // warm-up
    // Taken in turn, in ten blocks each, so that the machine's load falls on
    // both alike.
    std::vector<double> handOffs, oneCaller;
    for (int block = 0; block < 10; ++block) {
        const std::vector<double> raw = RawHandOffs(500);
        const std::vector<double> library = RoundTrips(translate, 500);
        handOffs.insert(handOffs.end(), raw.begin(), raw.end());
        oneCaller.insert(oneCaller.end(), library.begin(), library.end());
    }
    std::vector<std::vector<double>> perCaller(8);
    std::vector<std::thread> callers;
    for (auto& samples : perCaller)
        callers.emplace_back([&samples, translate] { samples = RoundTrips(translate, 1000); });
    for (std::thread& caller : callers)
        caller.join();
    std::vector<double> eight;
    for (const auto& samples : perCaller)
        eight.insert(eight.end(), samples.begin(), samples.end());

    std::printf("Request path (this process):\n");
    Line("LoadLibrary to first answered request", Figure(firstAnswer, "ms"),
         status == 0 ? "" : "(status " + std::to_string(status) + ")");
    Line("raw hand-off between two threads, median", Figure(Median(handOffs), "us"),
         "p99 " + Figure(Percentile99(handOffs), "us"));
    Line("translation round trip, one caller, median", Figure(Median(oneCaller), "us"),
         "p99 " + Figure(Percentile99(oneCaller), "us") + ", ratio " + Ratio(Median(oneCaller), Median(handOffs)) +
             " of the hand-off (aim 2x)");
    Line("translation round trip, eight callers, median", Figure(Median(eight), "us"),
         "p99 " + Figure(Percentile99(eight), "us"));

    const DWORD gui = FindGuiThread(before);
    HANDLE guiThread = gui ? OpenThread(THREAD_QUERY_INFORMATION, FALSE, gui) : nullptr;
    Line("posted window message to taken, no request pending",
         Figure(PostedMessageLatency(gui, WindowOfThread(gui), 200), "us"));
    std::fflush(stdout);
    if (!guiThread) {
        std::printf("GUI thread not found\n");
        return 1;
    }
    const double idle = IdleCpu(guiThread, 10);
    Line("GUI thread CPU over 10 idle seconds", Figure(idle, "ms"),
         Figure(idle / 100.0, "% of a core") + " (aim 10 ms)");

    // A modeless notice: the key-generation notice, else a PIN-pad prompt.
    double noticeIdle = kNotAvailable;
    double noticeLatency = kNotAvailable;
    const char* noticeName = "";
    auto showKeyGen = reinterpret_cast<decltype(&DLG_ShowKeyGenerationProgressDialog)>(
        export_("DLG_ShowKeyGenerationProgressDialog"));
    auto hideKeyGen = reinterpret_cast<decltype(&DLG_HideKeyGenerationProgressDialog)>(
        export_("DLG_HideKeyGenerationProgressDialog"));
    auto showPinPad =
        reinterpret_cast<decltype(&DLG_PinPadShowVerificationDialog)>(export_("DLG_PinPadShowVerificationDialog"));
    auto hidePinPad = reinterpret_cast<decltype(&DLG_PinPadHideDialog)>(export_("DLG_PinPadHideDialog"));
    PinPadHandle prompt = nullptr;
    bool keyGenShown = showKeyGen() == 0;
    bool pinPadShown = !keyGenShown && showPinPad(&prompt, false) && prompt;
    if (keyGenShown || pinPadShown) {
        noticeName = keyGenShown ? " (key-generation notice)" : " (PIN-pad prompt)";
        // The notice is the GUI thread's visible top-level window.
        HWND notice = nullptr;
        EnumThreadWindows(
            gui,
            [](HWND window, LPARAM param) -> BOOL {
                if (!IsWindowVisible(window))
                    return TRUE;
                *reinterpret_cast<HWND*>(param) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&notice));
        noticeLatency = PostedMessageLatency(gui, notice, 200);
        noticeIdle = IdleCpu(guiThread, 10);
        if (keyGenShown)
            hideKeyGen();
        else
            hidePinPad(prompt);
    }
    const std::string withNotice = std::string("GUI thread CPU over 10 seconds, notice up") + noticeName;
    Line(withNotice.c_str(), Figure(noticeIdle, "ms"));
    Line("posted window message to the notice to taken", Figure(noticeLatency, "us"));
    CloseHandle(guiThread);
    reinterpret_cast<decltype(&DLG_Finalize)>(export_("DLG_Finalize"))();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    // The PIN dialog's caller: a thread of the program, there before the clock.
    std::unique_ptr<PinCall> caller;
    if (mode == L"--first-pin" || mode == L"--split" || mode == L"--unload-box" || mode == L"--unload-pin")
        caller = std::make_unique<PinCall>();
    // A window call first, as a normally starting program makes; the clock
    // starts after it, alike for the raw window and the library.
    GetDesktopWindow();
    const auto processStart = Clock::now();
    if (mode == L"--cycles-finalize" || mode == L"--cycles")
        return CyclesChild(mode == L"--cycles-finalize");
    if (mode == L"--raw-window")
        return RawChild(processStart);
    if (mode == L"--floor")
        return FloorChild();
    if (mode == L"--first-pin")
        return PinChild(*caller, processStart, false);
    if (mode == L"--split")
        return PinChild(*caller, processStart, true);
    if (mode == L"--unload-box" || mode == L"--unload-pin")
        return UnloadChild(*caller, mode == L"--unload-box");
    return Parent();
}
