/*
 * Runs one dialog for three tasks: changing a PIN, changing a transport PIN and unblocking with a
 * PUK. The constructor fixes the mode and limits, creates the fields and buttons, then adds either
 * the policy column or the plain rule rows. From then on every edit reaches OnTextUpdated, which
 * measures the three texts, stores four rule flags and lets Accepts decide about OK, or passes the
 * new PIN to EvaluatePolicy. The PINs stay in the fields, so a caller must fetch them before the
 * dialog is destroyed.
 */
#include "ChangePinDialog.h"

#include "AsciiLimit.h"
#include "ParentWindow.h"
#include "PinPolicy.h"
#include "PinPrompt.h"
#include "PinText.h"
#include "RuleIcon.h"
#include "SecureTextControl.h"
#include "Translate.h"

#include <wx/tooltip.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CChangePinDialog, wxDialog)
    EVT_TEXT_ENTER(wxID_ANY, CChangePinDialog::OnTextEnter)
    EVT_TEXT(wxID_ANY, CChangePinDialog::OnTextUpdated)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// These stand in for a limit of 0, each on its own: 0 and 0 give 4 to 8 bytes, 6 and 0 give 6 to
// 8.
constexpr uint32_t kDefaultMinLen = 4;
constexpr uint32_t kDefaultMaxLen = 8;

// Tooltips appear at once and stay long enough to be read; toolkit-wide.
constexpr long kToolTipDelayMs = 0;
constexpr long kToolTipAutoPopMs = 32767;

// The PUK flag wins when both flags are set, in the same order as the choice of m_mode, so title
// and mode agree.
wxString TitleOf(bool unlockWithPuk, bool transport)
{
    if (unlockWithPuk)
        return Tr("Unlock PIN");
    return transport ? Tr("Change transport PIN") : Tr("Change PIN");
}

// The UTF-8 byte count of a field's text; false when it has no UTF-8 form,
// which no length rule accepts.
bool ByteLength(const wxString& text, uint64_t* bytes)
{
    size_t count = 0;
    // The count is passed on even when the text is invalid, so callers must test the returned flag
    // before relying on it.
    const bool valid = Utf8Length(text, &count);
    *bytes = count;
    return valid;
}

// Both ends are inclusive, and the unit is bytes, not characters: with a maximum of 8, four
// letters "é" (2 bytes each) just fit.
bool WithinLimits(bool valid, uint64_t bytes, uint32_t minLen, uint32_t maxLen)
{
    return valid && bytes >= minLen && bytes <= maxLen;
}

} // namespace

// A policy counts only when policyMode is set and policy is not null; otherwise the dialog falls
// back to the plain rules. The initialiser of m_policy reads m_policyMode, which must therefore be
// declared before it in the class. The policy is held by plain pointer and has to outlive the
// dialog.
CChangePinDialog::CChangePinDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen,
                                   bool showFailure, bool finalTry, bool unlockWithPuk, bool firstPrompt,
                                   bool transport, bool policyMode, PinPolicy* policy)
    : wxDialog(ToolkitParent(parent), wxID_ANY, TitleOf(unlockWithPuk, transport), wxDefaultPosition,
               wxDefaultSize,
               ParentStyle(parent, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) | (parent ? 0 : wxDIALOG_NO_PARENT),
               wxS("dialog")),
      m_mode(unlockWithPuk ? Mode::Unblock : transport ? Mode::Transport : Mode::Change),
      m_minLen(minLen ? minLen : kDefaultMinLen), m_maxLen(maxLen ? maxLen : kDefaultMaxLen),
      m_unlockWithPuk(unlockWithPuk), m_firstOk(!unlockWithPuk), m_policyMode(policyMode && policy),
      m_policy(m_policyMode ? policy : nullptr)
{
    OwnByCallersWindow(this, parent);
    // Read once per dialog, so both new PIN fields follow the same setting even if the registry
    // changes meanwhile.
    const bool limit = IsNewPinLimitedToAscii();
    CSecureTextControl::ComputeFieldWidth(this);
    wxToolTip::SetDelay(kToolTipDelayMs);
    wxToolTip::SetAutoPop(kToolTipAutoPopMs);

    // The fields come first, so that the keyboard goes through them and then
    // to the buttons.
    const wxSize fieldSize(CSecureTextControl::GetFieldWidth(), 24);
    // The first field passes true where the next two pass !limit: an existing PIN or PUK must stay
    // typeable whatever the rule for new ones.
    m_firstField = new CSecureTextControl(this, wxID_ANY, m_minLen, m_maxLen, fieldSize, true, wxTE_PROCESS_ENTER);
    m_newField = new CSecureTextControl(this, wxID_ANY, m_minLen, m_maxLen, fieldSize, !limit, wxTE_PROCESS_ENTER);
    m_confirmField =
        new CSecureTextControl(this, wxID_ANY, m_minLen, m_maxLen, fieldSize, !limit, wxTE_PROCESS_ENTER);
    m_okButton = NewConfirmButton(this, Tr("&OK"));
    m_cancelButton = NewButton(this, wxID_CANCEL, Tr("&Cancel"));
    if (showFailure)
        CreateFailureTexts(firstPrompt, finalTry);

    const bool unblock = m_mode == Mode::Unblock;
    m_heading = NewStaticText(this, wxString::Format(unblock ? TrFormat("Unlocking the PIN for \"%s\":")
                                                             : TrFormat("Changing the PIN for \"%s\":"),
                                                     label));
    m_heading->SetFont(m_heading->GetFont().Bold());
    m_firstLabel = NewStaticText(this, unblock                        ? Tr("Enter PUK:")
                                       : m_mode == Mode::Transport ? Tr("Enter transport PIN:")
                                                                   : Tr("Enter old PIN:"));
    m_newLabel = NewStaticText(this, Tr("Enter new PIN:"));
    m_confirmLabel = NewStaticText(this, Tr("Confirm new PIN:"));

    auto* main = new wxBoxSizer(wxVERTICAL);
    // Null unless showFailure was set; CreateFailureTexts makes both texts together, so one test
    // covers the two.
    if (m_failureText) {
        main->Add(m_failureText, 0, wxLEFT | wxRIGHT | wxTOP, 5);
        main->Add(m_warningText, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    }
    main->Add(m_heading, 0, wxALL, 5);
    // The edge puts a gap above the first two rows and below the last, which keeps the new PIN and
    // its confirmation close together.
    const struct {
        wxStaticText* label;
        CSecureTextControl* field;
        int edge;
    } rows[] = {{m_firstLabel, m_firstField, wxTOP}, {m_newLabel, m_newField, wxTOP},
                {m_confirmLabel, m_confirmField, wxBOTTOM}};
    for (const auto& row : rows) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        // Proportions 1 and 2 give the label a third of the row's width and the field the rest, so
        // the columns line up.
        line->Add(row.label, 1, wxLEFT | wxRIGHT | row.edge | wxALIGN_CENTER_VERTICAL, 5);
        line->Add(row.field, 2, wxLEFT | wxRIGHT | row.edge | wxALIGN_CENTER_VERTICAL, 5);
        main->Add(line, 1, wxALL | wxEXPAND, 0);
    }
    if (m_policyMode) {
        main->Add(CreatePolicyColumn(), 0, wxALIGN_CENTER, 0);
        // The lights, tooltips and verdict of the empty fields are in place
        // before the dialog is sized.
        wxCommandEvent none(wxEVT_NULL, 0);
        OnTextUpdated(none);
    } else {
        // Has to run before RuleGrid, which only places the controls created here.
        CreateRuleRows();
        main->Add(RuleGrid(), 0, 0, 0);
    }
    main->Add(ButtonRow(m_okButton, m_cancelButton), 0, wxALIGN_RIGHT, 0);

    // This dialog does not bring itself to the foreground.
    FinishDialog(this, main, false);
}

CChangePinDialog::~CChangePinDialog() = default;

void CChangePinDialog::CreateFailureTexts(bool firstPrompt, bool finalTry)
{
    // The first argument is false because this runs only when there is a failure to report.
    const PinAttempts attempts = PinAttempts::FromFlags(false, finalTry, firstPrompt);
    wxString failure = attempts.FailureText();
    // Only the failure line is reworded for a PUK; the warning about remaining tries is shared by
    // all modes.
    if (m_mode == Mode::Unblock)
        failure = firstPrompt ? Tr("The PUK has previously been entered incorrectly") : Tr("PUK incorrect");
    m_failureText = NewStaticText(this, failure);
    m_warningText = NewStaticText(this, attempts.WarningText());
    MakeBoldRed(m_failureText, m_warningText);
}

// The PUK row exists only in Unblock mode. Elsewhere its icon stays null, and RuleGrid and
// ShowRuleIcons test that pointer instead of the mode.
void CChangePinDialog::CreateRuleRows()
{
    if (m_mode == Mode::Unblock)
        m_pukRuleText = NewStaticText(this, FormatCount(TrFormat("PUK length between %d and %d bytes"), m_minLen,
                                                         m_maxLen));
    m_minRuleText = NewStaticText(this, MinimumRuleText(m_minLen));
    m_maxRuleText = NewStaticText(this, MaximumRuleText(m_maxLen));
    m_equalRuleText = NewStaticText(this, Tr("New PIN equal to confirmed new PIN"));
    if (m_mode == Mode::Unblock)
        m_pukRuleIcon = CreateRuleIcon(this, m_firstOk);
    m_minRuleIcon = CreateRuleIcon(this, m_minOk);
    m_maxRuleIcon = CreateRuleIcon(this, m_maxOk);
    m_equalRuleIcon = CreateRuleIcon(this, m_equalOk);
}

wxFlexGridSizer* CChangePinDialog::RuleGrid()
{
    auto* grid = new wxFlexGridSizer(4, 2, 0, 0);
    // The first row keeps a gap above it, the last one below it.
    if (m_pukRuleIcon) {
        grid->Add(m_pukRuleIcon, 0, wxLEFT | wxTOP | wxALIGN_CENTER, 5);
        grid->Add(m_pukRuleText, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);
    }
    // Without a PUK row the minimum rule is the first one, so it takes over the top gap.
    const int minEdge = m_pukRuleIcon ? 0 : wxTOP;
    grid->Add(m_minRuleIcon, 0, wxLEFT | minEdge | wxALIGN_CENTER, 5);
    grid->Add(m_minRuleText, 0, wxLEFT | wxRIGHT | minEdge | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(m_maxRuleIcon, 0, wxLEFT | wxALIGN_CENTER, 5);
    grid->Add(m_maxRuleText, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(m_equalRuleIcon, 0, wxLEFT | wxBOTTOM | wxALIGN_CENTER, 5);
    grid->Add(m_equalRuleText, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    return grid;
}

// Needs the icons from CreateRuleRows, which the constructor skips in policy mode; OnTextUpdated
// returns before this call in that case.
void CChangePinDialog::ShowRuleIcons()
{
    if (m_pukRuleIcon)
        SetRuleIcon(m_pukRuleIcon, m_firstOk);
    SetRuleIcon(m_minRuleIcon, m_minOk);
    SetRuleIcon(m_maxRuleIcon, m_maxOk);
    SetRuleIcon(m_equalRuleIcon, m_equalOk);
}

// The result is a fresh copy of a secret, which the caller has to wipe. In Unblock mode it holds
// the PUK.
wxString CChangePinDialog::GetOldPin() const
{
    return m_firstField->GetLineText(0);
}

wxString CChangePinDialog::GetNewPin() const
{
    return m_newField->GetLineText(0);
}

// Outside Unblock mode m_firstOk starts true and never changes, so the length of an old or
// transport PIN does not block OK.
bool CChangePinDialog::RuleFlagsHold() const
{
    return m_firstOk && m_minOk && m_maxOk && m_equalOk;
}

// Policy mode adds to the length and equality flags, never replaces them. The three codes are
// those of the latest evaluation, so they must be current when this is asked.
bool CChangePinDialog::Accepts() const
{
    if (!m_policyMode)
        return RuleFlagsHold();
    return RuleFlagsHold() && m_lastDistanceCode == kPolicyOk && m_lastClassesCode == kPolicyOk &&
           m_lastRestrictionCode == kPolicyOk;
}

void CChangePinDialog::EnableOk(bool enable)
{
    m_okButton->Enable(enable);
    m_okButton->SetDefault();
}

// The fields take Enter themselves (wxTE_PROCESS_ENTER), so it does not press the default button.
// Accepts is asked again here because a posted click would get past a disabled OK.
void CChangePinDialog::OnTextEnter(wxCommandEvent&)
{
    if (Accepts()) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        // Queued rather than handled at once, so the field finishes its own key handling before
        // the dialog closes.
        AddPendingEvent(click);
    }
}

void CChangePinDialog::OnTextUpdated(wxCommandEvent&)
{
    // Nothing to measure while the dialog is still being built.
    if (!m_firstField || !m_newField || !m_confirmField || !m_okButton)
        return;
    wxString first = m_firstField->GetLineText(0);
    wxString newPin = m_newField->GetLineText(0);
    wxString confirm = m_confirmField->GetLineText(0);
    // Declared after the strings, so these are destroyed first and wipe the texts before their
    // memory is released.
    CWipeOnExit wipeFirst(first);
    CWipeOnExit wipeNew(newPin);
    CWipeOnExit wipeConfirm(confirm);

    uint64_t firstBytes = 0, newBytes = 0, confirmBytes = 0;
    const bool firstValid = ByteLength(first, &firstBytes);
    const bool newValid = ByteLength(newPin, &newBytes);
    const bool confirmValid = ByteLength(confirm, &confirmBytes);

    // Only a PUK is measured; in the other modes the flag is carried over unchanged.
    const bool firstOk = m_unlockWithPuk ? WithinLimits(firstValid, firstBytes, m_minLen, m_maxLen) : m_firstOk;
    // Both new texts must pass, so a short confirmation fails the minimum even when the new PIN is
    // long enough.
    const bool minOk = newValid && confirmValid && newBytes >= m_minLen && confirmBytes >= m_minLen;
    const bool maxOk = newValid && confirmValid && newBytes <= m_maxLen && confirmBytes <= m_maxLen;
    // Two empty fields count as equal; the minimum, which is never 0, is what keeps OK disabled
    // then.
    const bool equalOk = newPin == confirm;
    // Compared before the members are overwritten below; afterwards every difference would be
    // lost.
    const bool changed = firstOk != m_firstOk || minOk != m_minOk || maxOk != m_maxOk || equalOk != m_equalOk;
    m_firstOk = firstOk;
    m_minOk = minOk;
    m_maxOk = maxOk;
    m_equalOk = equalOk;

    // Policy runs on every edit, since another character can alter its verdict while all four
    // flags stay the same. Without a policy the flags alone decide, so an edit that flips none
    // needs no redraw.
    if (m_policyMode) {
        EvaluatePolicy(changed, newPin);
        return;
    }
    if (!changed)
        return;
    ShowRuleIcons();
    EnableOk(Accepts());
}
