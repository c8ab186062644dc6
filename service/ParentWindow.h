// The parent window of the dialogs that take one: the caller's window as the
// toolkit wraps it, or the modeless notice being shown. GUI thread only.
#pragma once

#include "Message.h"

class wxWindow;

extern wxWindow* g_parentWindow;

// Frame request kRequestSetParentWindow: param is the caller's HWND, reply a
// u32 that receives 0 or 8 (no toolkit window for it).
bool HandleParentWindowRequest(CMessage* message);

// Lets go of the wrapped caller's window (never destroying it) and clears the
// parent window; called when the toolkit shuts down.
void ReleaseParentWindow();
