// The biometric token notice: a bold heading on a yellow band, an explanation,
// the picture of the token and, during enrolment, a large scan counter. It has
// no buttons and is shown modelessly, always on top, until it is hidden.
#pragma once

#include <wx/dialog.h>

#include <cstdint>

class wxStaticText;

class CSuperTokenNotificationDialog : public wxDialog {
public:
    // heading and message are ready-made texts, cut into lines here and shown as
    // they stand ('&' included); showScanCounter adds the counter column.
    CSuperTokenNotificationDialog(wxWindow* parent, wxString heading, wxString message, bool showScanCounter);
    ~CSuperTokenNotificationDialog() override;

    // Counts one scan: the title names it, and the counter (if shown) reads it.
    void UpdateScanCount();

private:
    uint32_t m_scanCount = 0;
    bool m_showScanCounter = false;
    wxStaticText* m_scanLabel = nullptr;
};
