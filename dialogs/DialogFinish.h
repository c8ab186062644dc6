// The closing steps that every dialog's constructor takes once its controls are
// in their sizers.
#pragma once

class wxDialog;
class wxSizer;

// Size hints from the main sizer, the sizer set and fitted, the layout done;
// then the dialog is centred on the screen, takes the focus (which goes to its
// first focusable child) and is brought to the foreground.
void FinishDialog(wxDialog* dialog, wxSizer* mainSizer);
