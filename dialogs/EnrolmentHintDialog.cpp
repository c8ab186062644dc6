/*
 * Shows the enrolment explanation as one static text per line, with a check box and OK below it,
 * and writes each click on the box straight to the registry. The box stays usable only while the
 * setting can be written: the constructor tests this once, and a failed write in the handler
 * disables it later. OK needs no handler here, since wxDialog closes itself on wxID_OK.
 */
#include "EnrolmentHintDialog.h"

#include "DialogFinish.h"
#include "EnrolmentHintSetting.h"
#include "HandWrap.h"
#include "ParentWindow.h"
#include "Translate.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(CEnrolmentHintDialog, wxDialog)
    EVT_CHECKBOX(CEnrolmentHintDialog::kCheckBoxId, CEnrolmentHintDialog::OnCheckBox)
wxEND_EVENT_TABLE()

namespace {

// A lower bound rather than a maximum: a line cut at a blank holds at least 71 characters.
constexpr size_t kLine = 70;

} // namespace

CEnrolmentHintDialog::CEnrolmentHintDialog(wxWindow* parent)
    : wxDialog(ToolkitParent(parent), wxID_ANY, Tr("Fingerprint enrolment information"), wxDefaultPosition,
               wxDefaultSize, ParentStyle(parent, wxCAPTION | wxSTAY_ON_TOP), wxS("dialog"))
{
    OwnByCallersWindow(this, parent);

    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxString explanation =
        Tr("You are about to enrol a (new) finger on the Lumetra Bio Token. This enrolment process is carried out "
           "in 3 scans. The title bar of the window prompting you to swipe your finger over the sensor and the "
           "number in the window indicates which scan is being made. The process automatically terminates when "
           "you have made the three scans. It is important that you use exactly the same finger in all three "
           "scans.");
    for (const wxString& line : CutIntoLines(explanation, kLine))
        column->Add(new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(line), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("staticText")),
                    0, wxALL, 0);

    m_checkBox = new wxCheckBox(this, kCheckBoxId, Tr("Show this window during the next enrolment procedure"),
                                wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    // Ticked without reading the setting, because the launcher creates this dialog only while the
    // hint is enabled. SetValue raises no event, so nothing is stored by this.
    m_checkBox->SetValue(true);
    // A choice that could not be stored would be lost without a word.
    if (!CanStoreEnrolmentHint())
        m_checkBox->Disable();
    auto* ok = new wxButton(this, wxID_OK, Tr("&OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("button"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 0, wxALL, 5);
    sizer->Add(m_checkBox, 0, wxALL, 5);
    sizer->Add(ok, 0, wxALIGN_CENTER | wxALL, 5);

    FinishDialog(this, sizer, true);
}

CEnrolmentHintDialog::~CEnrolmentHintDialog() = default;

// The event arrives after the box has changed, so GetValue is the new choice. Putting the box back
// with SetValue does not run this handler again.
void CEnrolmentHintDialog::OnCheckBox(wxCommandEvent&)
{
    if (SetShowEnrolmentHint(m_checkBox->GetValue()))
        return;
    // The setting can no longer be written: the box goes back to what is
    // stored, and takes no more clicks.
    m_checkBox->SetValue(IsEnrolmentHintEnabled());
    m_checkBox->Disable();
}
