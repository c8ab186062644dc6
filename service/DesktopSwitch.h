// Puts the GUI thread on the input desktop of a window station for as long as a
// dialog is shown, and the process on that station; restores both afterwards.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>

class CDesktopSwitch {
public:
    // windowStation: "winsta0" from every caller; desktop: a desktop name, or
    // null for the station's input desktop.
    CDesktopSwitch(const char* windowStation, const char* desktop);
    virtual ~CDesktopSwitch();
    CDesktopSwitch(const CDesktopSwitch&) = delete;
    CDesktopSwitch& operator=(const CDesktopSwitch&) = delete;

    bool IsNested() const { return m_nested; }

private:
    void Restore();

    HWINSTA m_savedWinsta = nullptr;
    HDESK m_savedDesktop = nullptr;
    HWINSTA m_winsta = nullptr;
    HDESK m_desktop = nullptr;
    bool m_nested = false;
};

// Per thread: true while a switch is active on it.
extern std::map<uint32_t, bool> g_switchedThreads;

bool LoadDesktopFunctions();
// Destroys the calling thread's top-level windows that no toolkit window stands
// for; false (and nothing destroyed) when a toolkit window is still there.
bool DestroyThreadWindows();
BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM list);
