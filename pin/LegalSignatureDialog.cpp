/*
 * Asks for the PIN of a legally binding signature. Both public constructors turn their arguments
 * into a PinAttempts and delegate to the private one, which ties the dialog to the caller's window
 * and has Build create and lay out the controls. From then on each text change goes through
 * CheckPinLength, which puts the previous text back when the new one is too long. Its result is
 * kept in m_minOk, which decides about the rule icon, the sign button and the Enter key.
 */
#include "LegalSignatureDialog.h"

#include "ParentWindow.h"
#include "PinLengthRule.h"
#include "PinPrompt.h"
#include "RuleIcon.h"
#include "SecureMemory.h"
#include "SecureTextControl.h"
#include "SignatureBitmap.h"
#include "Translate.h"

#include <wx/sizer.h>
#include <wx/statline.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CLegalSignatureDialog, wxDialog)
    EVT_TEXT_ENTER(wxID_ANY, CLegalSignatureDialog::OnTextEnter)
    EVT_TEXT(wxID_ANY, CLegalSignatureDialog::OnTextUpdated)
wxEND_EVENT_TABLE()
// clang-format on

CLegalSignatureDialog::CLegalSignatureDialog(wxWindow* parent, wxString label, uint32_t minLen, uint32_t maxLen,
                                             bool noFailures, bool finalTry, bool firstPrompt)
    : CLegalSignatureDialog(parent, label, minLen, maxLen, PinAttempts::FromFlags(noFailures, finalTry, firstPrompt),
                            true)
{
}

// This form takes the width that a dialog measured last.
CLegalSignatureDialog::CLegalSignatureDialog(wxWindow* parent, wxString label, uint32_t minLen, uint32_t maxLen,
                                             uint32_t maxTries, uint32_t triesLeft, bool firstPrompt)
    : CLegalSignatureDialog(parent, label, minLen, maxLen,
                            PinAttempts::FromCounters(maxTries, triesLeft, firstPrompt), false)
{
}

CLegalSignatureDialog::CLegalSignatureDialog(wxWindow* parent, const wxString& label, uint32_t minLen,
                                             uint32_t maxLen, const PinAttempts& attempts, bool measureField)
    : wxDialog(ToolkitParent(parent), wxID_ANY, Tr("Enter PIN"), wxDefaultPosition, wxDefaultSize,
               ParentStyle(parent, wxCAPTION | wxSTAY_ON_TOP), wxS("dialog")),
      m_minLen(minLen), m_maxLen(maxLen)
{
    OwnByCallersWindow(this, parent);
    Build(label, attempts, measureField);
}

CLegalSignatureDialog::~CLegalSignatureDialog()
{
    // m_lastText is a second copy of the typed PIN, kept for undoing an edit, so it has to be
    // overwritten before its storage is released.
    SecureWipe(m_lastText);
}

void CLegalSignatureDialog::Build(const wxString& label, const PinAttempts& attempts, bool measureField)
{
    auto* picture = new wxStaticBitmap(this, wxID_ANY, SignatureBitmap(), wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("staticBitmap"));
    wxStaticText* heading =
        NewStaticText(this, Tr("You are about to create a legally binding digital signature!"));
    heading->SetFont(heading->GetFont().Bold());
    wxStaticText* login = NewStaticText(this, LoginText(label));
    wxStaticText* failure = nullptr;
    wxStaticText* warning = nullptr;
    if (attempts.ShowsFailure()) {
        failure = NewStaticText(this, attempts.FailureText());
        warning = NewStaticText(this, attempts.WarningText());
        MakeBoldRed(failure, warning);
    }
    wxStaticText* prompt = NewStaticText(this, Tr("Enter PIN:"));
    // Has to come before the field is created, because the field's size is taken from
    // GetFieldWidth.
    if (measureField)
        CSecureTextControl::ComputeFieldWidth(this);
    m_pinField = new CSecureTextControl(this, wxID_ANY, m_minLen, m_maxLen,
                                        wxSize(CSecureTextControl::GetFieldWidth(), 24), true, 0);
    m_signButton = NewConfirmButton(this, Tr("&Sign"));
    m_signButton->SetFont(m_signButton->GetFont().Bold());
    wxButton* cancel = NewButton(this, wxID_CANCEL, Tr("&Cancel"));
    // The minimum starts as missed, in step with m_minOk. The maximum starts as met and its icon
    // is not switched later, since CheckPinLength undoes an edit that exceeds the limit.
    m_minIcon = CreateRuleIcon(this, false);
    wxStaticText* minText = NewStaticText(this, MinimumRuleText(m_minLen));
    m_maxIcon = CreateRuleIcon(this, true);
    wxStaticText* maxText = NewStaticText(this, MaximumRuleText(m_maxLen));

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(picture, 0, wxALL | wxALIGN_CENTRE, 5);
    main->Add(heading, 0, wxALL | wxALIGN_CENTRE, 5);
    main->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                               wxS("staticLine")),
              0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    // failure and warning are still null here when there is no failure to show, so PromptColumn
    // has to cope with null entries.
    wxBoxSizer* content = PromptColumn({failure, warning, login, prompt, m_pinField, m_minIcon, minText,
                                        m_maxIcon, maxText});
    main->Add(content, 0, wxALIGN_CENTRE, 0);
    main->Add(ButtonRow(m_signButton, cancel), 0, wxALIGN_RIGHT, 0);

    main->SetSizeHints(this);
    SetSizerAndFit(main);
    SetAutoLayout(true);
    Layout();
    Raise();
    SetFocus();
}

wxString CLegalSignatureDialog::GetPin() const
{
    return m_pinField->GetLineText(0);
}

void CLegalSignatureDialog::OnTextEnter(wxCommandEvent&)
{
    if (m_minOk) {
        // Enter acts like a click on the button with wxID_OK. The click is queued, so the dialog
        // acts on it only after the handling of this text event has ended.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        AddPendingEvent(click);
    }
}

void CLegalSignatureDialog::OnTextUpdated(wxCommandEvent&)
{
    const bool ok = CheckPinLength(m_pinField, m_lastText, m_minLen, m_maxLen);
    // Icon and button are touched only when the answer flips. With a minimum of 4, the fourth byte
    // enables the button and deleting it disables the button again; a letter that takes two bytes
    // in UTF-8 counts as two.
    if (ok != m_minOk) {
        SetRuleIcon(m_minIcon, ok);
        m_signButton->Enable(ok);
    }
    m_minOk = ok;
}
