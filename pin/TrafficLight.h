// The traffic lights of the policed PIN change: the library's icons TLGREEN
// (a rule that holds), TLRED (a rule that is broken), TLYELLOW (a rule only the
// token checks) and TLOFF (switched off, or not evaluated yet), shown at 32x32.
#pragma once

#include <wx/bitmap.h>
#include <wx/statbmp.h>

enum class LightState { Off, Green, Yellow, Red };

// The light's picture, decoded from the library's icon resource once for each
// run of the toolkit.
wxBitmap LoadTrafficLight(LightState state);

// A new static bitmap of 32x32 showing the light.
wxStaticBitmap* CreateTrafficLight(wxWindow* parent, LightState state);

// Shows another state on an existing light.
void SetTrafficLight(wxStaticBitmap* light, LightState state);
