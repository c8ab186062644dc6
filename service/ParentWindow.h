// The parent window of the dialogs that take one: the caller's window as the
// toolkit wraps it, or the modeless notice being shown. GUI thread only.
#pragma once

#include "Message.h"

class wxWindow;

extern wxWindow* g_parentWindow;

// Frame request kRequestSetParentWindow: param is the caller's HWND, reply a
// u32 that receives 0 or 8 (no toolkit window for it).
bool HandleParentWindowRequest(CMessage* message);

// A dialog that takes the parent window is created with these. A window of the
// library's own (a notice being shown) is an ordinary toolkit parent. A caller's
// wrapped window is not handed to the toolkit: it would change that window from
// the GUI thread and wait for the window's own thread, which may be the very
// thread that waits in the export. The dialog is then created without a toolkit
// parent and owned by the caller's top-level window natively.
wxWindow* ToolkitParent(wxWindow* parent);
long ParentStyle(wxWindow* parent, long style);
void OwnByCallersWindow(wxWindow* dialog, wxWindow* parent);

// Lets go of the wrapped caller's window (never destroying it) and clears the
// parent window; called when the toolkit shuts down, and before the clean-up
// of a toolkit that a cut-off GUI thread left running.
void ReleaseParentWindow();
