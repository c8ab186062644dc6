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
    uint32_t m_thread;
    bool m_nested = false;
};

// Per thread: true while a switch is active on it.
extern std::map<uint32_t, bool> g_switchedThreads;

// A thread that was cut off (terminated) may leave switches active. They are
// dropped, never undone: restoring from another thread would destroy that
// thread's windows and move it, and the dead thread needs neither. Nothing of
// the switches themselves is read (one may have lived on the dead thread's
// stack). What the switch that moved the thread opened is closed, and the
// process, whose window station is the process's and not the thread's, goes
// back to the station from before. A switch object of the dead thread that is
// deleted afterwards does nothing.
void DropDesktopSwitches(uint32_t deadThread);

bool LoadDesktopFunctions();
// Destroys the calling thread's top-level windows that no toolkit window stands
// for; false (and nothing destroyed) when a toolkit window is still there.
bool DestroyThreadWindows();
BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM list);
