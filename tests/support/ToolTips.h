// Reading the tooltips of a thread's windows from its tooltip controls, as the
// user would see them appear.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kvtest {

// The tooltip controls (tooltips_class32) of a thread.
std::vector<HWND> ToolTipControls(DWORD thread);

// The text a tooltip control of the tool's thread holds for the tool (a window
// registered by its handle), or "(none)" when no control of the thread knows it.
std::wstring ToolTipOf(HWND tool);

// Rests the mouse on the tool (real input) until its thread's tooltip control
// shows the tool's tooltip; true when it did within the time (a test failure
// otherwise). Needs a SERIAL test group.
bool HoverUntilToolTipShows(HWND tool, int milliseconds);

} // namespace kvtest
