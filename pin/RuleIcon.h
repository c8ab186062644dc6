// The icon beside a rule of a PIN dialog: the library's icon CHECK when the
// rule holds, CROSS when it is broken, always shown at 16x16.
#pragma once

#include <wx/bitmap.h>
#include <wx/statbmp.h>

// The rule icon for a state, from the library's resources; decoded once.
wxBitmap LoadRuleIcon(bool ruleMet);

// A new static bitmap of 16x16 showing the icon for the state.
wxStaticBitmap* CreateRuleIcon(wxWindow* parent, bool ruleMet);

// Shows the icon for a new state on an existing rule icon.
void SetRuleIcon(wxStaticBitmap* icon, bool ruleMet);
