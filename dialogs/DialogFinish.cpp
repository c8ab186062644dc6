/*
 * Fits the dialog to its sizer before centring it, so that the final size is centred.
 */
#include "DialogFinish.h"

#include <wx/dialog.h>
#include <wx/sizer.h>

void FinishDialog(wxDialog* dialog, wxSizer* mainSizer)
{
    mainSizer->SetSizeHints(dialog);
    dialog->SetSizerAndFit(mainSizer);
    dialog->SetAutoLayout(true);
    dialog->Layout();
    dialog->Centre(wxBOTH);
    dialog->SetFocus();
    dialog->Raise();
}
