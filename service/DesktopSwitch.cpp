#include "DesktopSwitch.h"

#include "ToolkitHooks.h"

#include <wx/utils.h>
#include <wx/window.h>
#include <wx/msw/private.h>

#include <algorithm>
#include <cstring>
#include <vector>

std::map<uint32_t, bool> g_switchedThreads;

namespace {

struct DesktopFunctions {
    BOOL(WINAPI* SetProcessWindowStation)(HWINSTA);
    HWINSTA(WINAPI* GetProcessWindowStation)();
    BOOL(WINAPI* CloseDesktop)(HDESK);
    BOOL(WINAPI* CloseWindowStation)(HWINSTA);
    HDESK(WINAPI* OpenDesktopA)(LPCSTR, DWORD, BOOL, ACCESS_MASK);
    HDESK(WINAPI* OpenInputDesktop)(DWORD, BOOL, ACCESS_MASK);
    HWINSTA(WINAPI* OpenWindowStationA)(LPCSTR, BOOL, ACCESS_MASK);
    BOOL(WINAPI* SetThreadDesktop)(HDESK);
    HDESK(WINAPI* GetThreadDesktop)(DWORD);
};

DesktopFunctions g_desktop = {};
bool g_desktopLoaded = false;
bool g_desktopFailed = false;

constexpr ACCESS_MASK kWinstaAllAccess = 0x37F;
constexpr ACCESS_MASK kDesktopAllAccess = 0x1FF;

// What the switches active on a thread share: the switches, oldest first, and
// what the one that moved the thread saved and opened. The oldest one restores;
// when it ends while later ones are still active (two notices hidden in the
// order they were shown), its duty passes to the next. The handles are kept
// here and not in the switch, so that they can be released for a thread that
// was cut off without reading its switches.
struct ThreadSwitches {
    std::vector<CDesktopSwitch*> active;
    HWINSTA savedWinsta = nullptr;
    HDESK savedDesktop = nullptr;
    HWINSTA winsta = nullptr;
    HDESK desktop = nullptr;
};
std::map<uint32_t, ThreadSwitches> g_activeSwitches;

bool SameName(HANDLE a, HANDLE b)
{
    wchar_t nameA[256] = {};
    wchar_t nameB[256] = {};
    DWORD needed = 0;
    if (!a || !b || !GetUserObjectInformationW(a, UOI_NAME, nameA, sizeof nameA - sizeof(wchar_t), &needed) ||
        !GetUserObjectInformationW(b, UOI_NAME, nameB, sizeof nameB - sizeof(wchar_t), &needed))
        return false;
    return lstrcmpiW(nameA, nameB) == 0;
}

bool IsStationNamed(HWINSTA station, const char* name)
{
    wchar_t have[256] = {};
    DWORD needed = 0;
    if (!station || !GetUserObjectInformationW(station, UOI_NAME, have, sizeof have - sizeof(wchar_t), &needed))
        return false;
    wchar_t want[256] = {};
    MultiByteToWideChar(CP_ACP, 0, name, -1, want, 255);
    return lstrcmpiW(have, want) == 0;
}

} // namespace

bool LoadDesktopFunctions()
{
    if (g_desktopFailed)
        return false;
    if (g_desktopLoaded)
        return true;
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32) {
        g_desktopFailed = true;
        return false;
    }
    const char* const names[] = {"SetProcessWindowStation", "GetProcessWindowStation", "CloseDesktop",
                                 "CloseWindowStation",      "OpenDesktopA",            "OpenInputDesktop",
                                 "OpenWindowStationA",      "SetThreadDesktop",        "GetThreadDesktop"};
    FARPROC found[9] = {};
    for (int i = 0; i < 9; ++i) {
        found[i] = GetProcAddress(user32, names[i]);
        if (!found[i]) {
            FreeLibrary(user32);
            g_desktopFailed = true;
            return false;
        }
    }
    static_assert(sizeof(DesktopFunctions) == sizeof found, "one pointer per function");
    std::memcpy(&g_desktop, found, sizeof found);
    g_desktopLoaded = true;
    return true;
}

BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

bool DestroyThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectThreadWindow, reinterpret_cast<LPARAM>(&windows));
    // A window that a toolkit object stands for (a notice, a PIN-pad prompt, a
    // dialog) is still in use: destroying it under its object would leave the
    // object with a dead handle.
    for (HWND window : windows)
        if (wxFindWinFromHandle(window))
            return false;
    SetToolTipsAside();
    for (HWND window : windows)
        DestroyWindow(window);
    return true;
}

CDesktopSwitch::CDesktopSwitch(const char* windowStation, const char* desktop) : m_thread(GetCurrentThreadId())
{
    ThreadSwitches& switches = g_activeSwitches[m_thread];
    if (g_switchedThreads[m_thread]) {
        m_nested = true;
        wxBell();
    }
    g_switchedThreads[m_thread] = true;
    switches.active.push_back(this);
    // A nested switch leaves station, desktop and windows to the outer one.
    if (m_nested)
        return;

    if (GetVersion() & 0x80000000u)
        return;
    if (!LoadDesktopFunctions())
        return;

    // Already where the dialog has to be: nothing moves, no window is destroyed.
    const HWINSTA currentStation = g_desktop.GetProcessWindowStation();
    const HDESK currentDesktop = g_desktop.GetThreadDesktop(GetCurrentThreadId());
    if (IsStationNamed(currentStation, windowStation)) {
        HDESK target = desktop ? g_desktop.OpenDesktopA(desktop, 0, FALSE, kDesktopAllAccess)
                               : g_desktop.OpenInputDesktop(0, FALSE, kDesktopAllAccess);
        const bool there = SameName(target, currentDesktop);
        if (target)
            g_desktop.CloseDesktop(target);
        if (there)
            return;
    }

    // SetThreadDesktop refuses a thread that still owns windows on its desktop;
    // when toolkit windows are still up the dialog stays where they are.
    if (!DestroyThreadWindows())
        return;

    switches.savedWinsta = currentStation;
    switches.savedDesktop = currentDesktop;
    switches.winsta = g_desktop.OpenWindowStationA(windowStation, FALSE, kWinstaAllAccess);
    if (!switches.winsta) {
        BringBackToolTips();
        return;
    }
    g_desktop.SetProcessWindowStation(switches.winsta);
    switches.desktop = desktop ? g_desktop.OpenDesktopA(desktop, 0, FALSE, kDesktopAllAccess)
                               : g_desktop.OpenInputDesktop(0, FALSE, kDesktopAllAccess);
    if (switches.desktop && switches.desktop != switches.savedDesktop) {
        RemoveToolkitHooks();
        g_desktop.SetThreadDesktop(switches.desktop);
        RestoreToolkitHooks();
    }
    BringBackToolTips();
}

namespace {

// On the thread that was moved, as its last switch ends.
void Restore(const ThreadSwitches& moved)
{
    if (!moved.savedWinsta || !moved.savedDesktop || !LoadDesktopFunctions())
        return;
    DestroyThreadWindows();
    if (moved.savedDesktop != moved.desktop) {
        RemoveToolkitHooks();
        g_desktop.SetThreadDesktop(moved.savedDesktop);
        RestoreToolkitHooks();
    }
    BringBackToolTips();
    g_desktop.SetProcessWindowStation(moved.savedWinsta);
    if (moved.desktop)
        g_desktop.CloseDesktop(moved.desktop);
    if (moved.winsta)
        g_desktop.CloseWindowStation(moved.winsta);
}

} // namespace

CDesktopSwitch::~CDesktopSwitch()
{
    // A switch that is not among its thread's active ones was dropped with the
    // thread, which was cut off: there is nothing left to undo.
    const auto found = g_activeSwitches.find(m_thread);
    if (found == g_activeSwitches.end())
        return;
    std::vector<CDesktopSwitch*>& active = found->second.active;
    const auto self = std::find(active.begin(), active.end(), this);
    if (self == active.end())
        return;
    active.erase(self);
    if (!active.empty()) {
        // Ended before a switch made after it: the oldest remaining one takes
        // over, and restores when it ends.
        if (!m_nested)
            active.front()->m_nested = false;
        return;
    }
    const ThreadSwitches moved = found->second;
    g_activeSwitches.erase(found);
    Restore(moved);
    g_switchedThreads[m_thread] = false;
}

void DropDesktopSwitches(uint32_t deadThread)
{
    g_switchedThreads.erase(deadThread);
    const auto found = g_activeSwitches.find(deadThread);
    if (found == g_activeSwitches.end())
        return;
    const ThreadSwitches dead = found->second;
    g_activeSwitches.erase(found);
    if (!dead.winsta || !LoadDesktopFunctions())
        return;
    // Nobody is on the dead thread's desktop through this handle any more.
    if (dead.desktop)
        g_desktop.CloseDesktop(dead.desktop);
    // The process's station from before, unless someone chose another since.
    if (dead.savedWinsta && g_desktop.GetProcessWindowStation() == dead.winsta)
        g_desktop.SetProcessWindowStation(dead.savedWinsta);
    if (g_desktop.GetProcessWindowStation() != dead.winsta)
        g_desktop.CloseWindowStation(dead.winsta);
}
