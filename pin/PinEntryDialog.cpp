/*
 * Asks for a PIN and lets the user confirm it only while its length is within both limits. The two
 * public constructors reduce their flags or counters to a PinAttempts, so one private constructor
 * and one Build serve both. Each text change is measured in OnTextUpdated, which stores the two
 * results in m_minOk and m_maxOk and updates icons and button from them; OnTextEnter relies on the
 * same flags. A text that is too long stays in the field and merely blocks OK.
 */
#include "PinEntryDialog.h"

#include "ParentWindow.h"
#include "PinPrompt.h"
#include "PinText.h"
#include "RuleIcon.h"
#include "SecureTextControl.h"
#include "Translate.h"

#include <wx/sizer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CPinEntryDialog, wxDialog)
    EVT_TEXT_ENTER(wxID_ANY, CPinEntryDialog::OnTextEnter)
    EVT_TEXT(wxID_ANY, CPinEntryDialog::OnTextUpdated)
    EVT_MOUSE_EVENTS(CPinEntryDialog::OnMouse)
    EVT_MOTION(CPinEntryDialog::OnMouse)
    EVT_ENTER_WINDOW(CPinEntryDialog::OnMouse)
wxEND_EVENT_TABLE()
// clang-format on

CPinEntryDialog::CPinEntryDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen,
                                 bool noFailures, bool finalTry, bool firstPrompt)
    : CPinEntryDialog(parent, label, minLen, maxLen, PinAttempts::FromFlags(noFailures, finalTry, firstPrompt))
{
}

CPinEntryDialog::CPinEntryDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen,
                                 uint32_t maxTries, uint32_t triesLeft, bool firstPrompt)
    : CPinEntryDialog(parent, label, minLen, maxLen, PinAttempts::FromCounters(maxTries, triesLeft, firstPrompt))
{
}

CPinEntryDialog::CPinEntryDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen,
                                 const PinAttempts& attempts)
    : wxDialog(ToolkitParent(parent), wxID_ANY, Tr("Enter PIN"), wxDefaultPosition, wxDefaultSize,
               ParentStyle(parent, wxCAPTION | wxSTAY_ON_TOP), wxS("dialog")),
      m_minLen(minLen), m_maxLen(maxLen)
{
    OwnByCallersWindow(this, parent);
    Build(label, attempts);
}

CPinEntryDialog::~CPinEntryDialog() = default;

void CPinEntryDialog::Build(const wxString& label, const PinAttempts& attempts)
{
    // Measured first, because the width of the PIN field below is read from GetFieldWidth.
    CSecureTextControl::ComputeFieldWidth(this);

    m_loginText = NewStaticText(this, LoginText(label));
    if (attempts.ShowsFailure()) {
        m_failureText = NewStaticText(this, attempts.FailureText());
        m_warningText = NewStaticText(this, attempts.WarningText());
        MakeBoldRed(m_failureText, m_warningText);
    }
    m_promptText = NewStaticText(this, Tr("Enter PIN:"));
    m_pinField = new CSecureTextControl(this, wxID_ANY, m_minLen, m_maxLen,
                                        wxSize(CSecureTextControl::GetFieldWidth(), 24), true, wxTE_PROCESS_ENTER);
    m_okButton = NewConfirmButton(this, Tr("&OK"));
    m_cancelButton = NewButton(this, wxID_CANCEL, Tr("&Cancel"));
    // The icons start in step with m_minOk false and m_maxOk true. OnTextUpdated redraws only on a
    // change of these flags, so icon and flag must agree from the beginning.
    m_minIcon = CreateRuleIcon(this, false);
    m_minText = NewStaticText(this, MinimumRuleText(m_minLen));
    m_maxIcon = CreateRuleIcon(this, true);
    m_maxText = NewStaticText(this, MaximumRuleText(m_maxLen));

    wxBoxSizer* main = PromptColumn({m_failureText, m_warningText, m_loginText, m_promptText, m_pinField,
                                     m_minIcon, m_minText, m_maxIcon, m_maxText});
    main->Add(ButtonRow(m_okButton, m_cancelButton), 0, wxALIGN_RIGHT, 0);
    FinishDialog(this, main, true);
}

wxString CPinEntryDialog::GetPin() const
{
    return m_pinField->GetLineText(0);
}

void CPinEntryDialog::OnTextEnter(wxCommandEvent&)
{
    if (m_minOk && m_maxOk) {
        // Queued as a click on the button with wxID_OK, so the dialog acts on it only after this
        // text event has been handled.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        AddPendingEvent(click);
    }
}

void CPinEntryDialog::OnTextUpdated(wxCommandEvent&)
{
    wxString pin = m_pinField->GetLineText(0);
    // Covers each way out of the method, including the early return when neither rule changed.
    CWipeOnExit wipe(pin);
    // A text without a UTF-8 form is no PIN at all: both rules fail.
    size_t bytes = 0;
    const bool valid = Utf8Length(pin, &bytes);
    // With limits of 4 and 8, three bytes fail the minimum, four to eight meet both rules, and
    // nine meet the minimum but fail the maximum. Bytes are counted, not characters.
    const bool minOk = valid && bytes >= m_minLen;
    const bool maxOk = valid && bytes <= m_maxLen;
    if (minOk == m_minOk && maxOk == m_maxOk)
        return;
    m_minOk = minOk;
    m_maxOk = maxOk;
    SetRuleIcon(m_minIcon, minOk);
    SetRuleIcon(m_maxIcon, maxOk);
    if (minOk && maxOk) {
        m_okButton->Enable();
        m_okButton->SetDefault();
    } else {
        m_okButton->Disable();
    }
}

// Does nothing on purpose of the event table: without a call to Skip, the mouse events that reach
// the dialog itself count as handled and go no further. Events over the child controls are not
// affected, as mouse events do not propagate to the parent.
void CPinEntryDialog::OnMouse(wxMouseEvent&)
{
}
