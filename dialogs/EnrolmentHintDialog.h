// The fingerprint enrolment hint: explains the three scans, with a check box
// that turns the hint off for later enrolments, and an OK button.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;

class CEnrolmentHintDialog : public wxDialog {
public:
    // parent: the parent window (null, a notice of the library's own, or a
    // caller's window, which then owns the hint natively).
    explicit CEnrolmentHintDialog(wxWindow* parent);
    ~CEnrolmentHintDialog() override;

    static constexpr int kCheckBoxId = 13568;

private:
    // Each click stores the box's state at once.
    void OnCheckBox(wxCommandEvent& event);

    wxCheckBox* m_checkBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
