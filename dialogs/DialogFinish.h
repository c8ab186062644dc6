// The closing steps of a dialog's construction: the main sizer's size hints
// (where the dialog takes them), fitting, layout, centring on the screen, the
// focus to the first control that takes it, and the dialog to the front.
#pragma once

#include <wx/dialog.h>
#include <wx/sizer.h>

inline void FinishDialog(wxDialog* dialog, wxSizer* mainSizer, bool sizeHints)
{
    if (sizeHints)
        mainSizer->SetSizeHints(dialog);
    dialog->SetSizerAndFit(mainSizer);
    dialog->SetAutoLayout(true);
    dialog->Layout();
    dialog->Centre(wxBOTH);
    dialog->SetFocus();
    dialog->Raise();
}
