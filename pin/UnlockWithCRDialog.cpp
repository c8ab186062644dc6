/*
 * Builds the dialog and evaluates its rules as a whole when the text of a field changes.
 * OnTextUpdated checks the PIN lengths, compares the two PINs, lets FilterResponse accept or undo
 * the response text, and counts the bytes that ResponseBytes decodes from the accepted text. The
 * three results drive the icons and the OK button, and OnTextEnter reads them again. m_ready keeps
 * events out until construction has finished, m_evaluating those that the evaluation itself
 * raises. The last texts are kept in members so that a refused change can be undone, and the
 * destructor wipes them.
 */
#include "UnlockWithCRDialog.h"

#include "AsciiLimit.h"
#include "PinLengthRule.h"
#include "PinPrompt.h"
#include "PinRequest.h"
#include "PinText.h"
#include "RuleIcon.h"
#include "SecureMemory.h"
#include "SecureTextControl.h"
#include "TextPanel.h"
#include "Translate.h"

#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/utils.h>

#include <algorithm>

// clang-format off
wxBEGIN_EVENT_TABLE(CUnlockWithCRDialog, wxDialog)
    EVT_TEXT_ENTER(wxID_ANY, CUnlockWithCRDialog::OnTextEnter)
    EVT_TEXT(wxID_ANY, CUnlockWithCRDialog::OnTextUpdated)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Wrap lengths of the challenge and the serial number panels.
constexpr uint32_t kChallengeWrap = 39;
constexpr uint32_t kSerialWrap = 65;

const wxChar kResponseChars[] = wxS("0123456789abcdefABCDEF ");

// A blank after every fourth character, also after the last one when the
// text's length is a multiple of four. A surrogate pair is one character.
wxString GroupByFour(const wxString& text)
{
    // The counter advances per character, not per code unit: "12345" becomes "1234 5", and
    // "12345678" becomes "1234 5678 " with a blank at the end.
    wxString grouped;
    size_t count = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        grouped += text[i];
        // The length test comes before text[i + 1] is read, so a high surrogate at the very end is
        // not paired and counts as a character of its own.
        const bool pairStart = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.length() &&
                               text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pairStart)
            grouped += text[++i];
        if (++count % 4 == 0)
            grouped += wxS(' ');
    }
    return grouped;
}

// The challenge's bytes as two upper-case hexadecimal digits each.
wxString ChallengeText(const uint8_t* challenge, uint32_t length)
{
    if (!challenge || length == 0)
        return wxString();
    // The bytes 0x0A 0xB1 0xFF give "0AB1FF", which GroupByFour then turns into "0AB1 FF". The
    // buffer cannot be const, because CStr may move the bytes to a larger block to make room for
    // the terminator.
    ByteBuffer hex = ByteBuffer::ToHex(ByteBuffer(challenge, length), "%.2X", -1);
    return wxString::FromUTF8(hex.CStr());
}

} // namespace

// Without a parent the style gains wxDIALOG_NO_PARENT, which stops wxWidgets from picking the
// application's top window as the parent.
CUnlockWithCRDialog::CUnlockWithCRDialog(wxWindow* parent, const char* label, const char* serial,
                                         const uint8_t* challenge, uint32_t challengeLength,
                                         uint32_t responseLength, uint32_t minPinLength, uint32_t maxPinLength)
    : wxDialog(parent, wxID_ANY, Tr("Unlock PIN"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | (parent ? 0 : wxDIALOG_NO_PARENT), wxS("dialog")),
      m_label(label), m_serial(serial), m_challenge(challenge), m_challengeLength(challengeLength),
      m_responseLength(responseLength), m_minPinLength(minPinLength), m_maxPinLength(maxPinLength)
{
    const bool limit = IsNewPinLimitedToAscii();
    // Has to run before GetFieldWidth is called below, which merely reports the last width
    // measured.
    CSecureTextControl::ComputeFieldWidth(this);

    const wxString challengeText = GroupByFour(ChallengeText(m_challenge, m_challengeLength));
    const wxString serialText = GroupByFour(CallerLabel(m_serial));

    wxStaticText* heading =
        NewStaticText(this, wxString::Format(TrFormat("Unlocking the PIN for \"%s\":"), CallerLabel(m_label)));
    heading->SetFont(heading->GetFont().Bold());
    wxStaticText* challengeLabel = NewStaticText(this, Tr("Challenge:"));
    auto* challengePanel =
        new CTextPanel(this, challengeText, kChallengeWrap, wxFONTWEIGHT_BOLD, 0, wxBORDER_SUNKEN);
    wxStaticText* serialLabel = NewStaticText(this, Tr("Token serial number:"));
    auto* serialPanel = new CTextPanel(this, serialText, kSerialWrap, wxFONTWEIGHT_BOLD, 0, wxBORDER_SUNKEN);
    wxStaticText* responseLabel = NewStaticText(this, Tr("Response:"));
    // A plain text control, unlike the PIN fields: the response stays readable and lives in the
    // native control, so FilterResponse can only check a change after it has happened.
    m_responseField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 24),
                                     wxBORDER_SIMPLE | wxTE_RICH2 | wxTE_RICH, wxDefaultValidator, wxS("text"));
    const wxSize pinSize(CSecureTextControl::GetFieldWidth(), 24);
    wxStaticText* newLabel = NewStaticText(this, Tr("Enter new PIN:"));
    m_newField = new CSecureTextControl(this, wxID_ANY, m_minPinLength, m_maxPinLength, pinSize, !limit, 0);
    wxStaticText* confirmLabel = NewStaticText(this, Tr("Confirm new PIN:"));
    m_confirmField = new CSecureTextControl(this, wxID_ANY, m_minPinLength, m_maxPinLength, pinSize, !limit, 0);
    auto* cancelButton = new wxButton(this, wxID_CANCEL, Tr("&Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, wxS("button"));
    m_okButton = new wxButton(this, wxID_OK, Tr("&OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxS("button"));
    wxStaticText* responseRule = NewStaticText(this, FormatCount(TrFormat("Response is %d bytes long"),
                                                                 m_responseLength));
    wxStaticText* minRule = NewStaticText(this, MinimumRuleText(m_minPinLength));
    wxStaticText* maxRule = NewStaticText(this, MaximumRuleText(m_maxPinLength));
    wxStaticText* equalRule = NewStaticText(this, Tr("PIN equal to Confirmed PIN"));
    // The equality icon starts as met because two empty PINs match, although m_equalOk stays false
    // until the first evaluation. The maximum icon keeps its initial state; OnTextUpdated sets the
    // other three.
    m_responseRuleIcon = CreateRuleIcon(this, false);
    m_minRuleIcon = CreateRuleIcon(this, false);
    m_maxRuleIcon = CreateRuleIcon(this, true);
    m_equalRuleIcon = CreateRuleIcon(this, true);

    // Only OnTextUpdated enables the button, so OK stays out of reach until a text event has
    // passed every rule.
    m_okButton->Disable();
    m_okButton->SetDefault();

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(heading, 0, wxALL, 5);
    main->Add(challengeLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    main->Add(challengePanel, 0, wxEXPAND | wxALL, 5);
    main->Add(serialLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    main->Add(serialPanel, 0, wxEXPAND | wxALL, 5);
    main->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
              wxEXPAND | wxALL, 5);
    main->Add(responseLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    main->Add(m_responseField, 0, wxEXPAND | wxALL, 5);
    const std::pair<wxStaticText*, CSecureTextControl*> pinRows[] = {{newLabel, m_newField},
                                                                     {confirmLabel, m_confirmField}};
    // Label and field share the width of their row 1 to 2. These two rows are the only items of
    // the main sizer with a proportion above 0, so they take any spare height.
    for (const auto& pinRow : pinRows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(pinRow.first, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
        row->Add(pinRow.second, 2, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
        main->Add(row, 1, wxEXPAND | wxALL, 0);
    }
    auto* rules = new wxFlexGridSizer(4, 2, 0, 0);
    rules->Add(m_responseRuleIcon, 0, wxLEFT | wxTOP | wxALIGN_CENTER, 5);
    rules->Add(responseRule, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);
    rules->Add(m_minRuleIcon, 0, wxLEFT | wxALIGN_CENTER, 5);
    rules->Add(minRule, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    rules->Add(m_maxRuleIcon, 0, wxLEFT | wxALIGN_CENTER, 5);
    rules->Add(maxRule, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    rules->Add(m_equalRuleIcon, 0, wxLEFT | wxBOTTOM | wxALIGN_CENTER, 5);
    rules->Add(equalRule, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(rules, 0, 0, 0);
    main->Add(ButtonRow(m_okButton, cancelButton), 0, wxALIGN_RIGHT, 0);

    // Fitting needs the complete sizer, and centring needs the final size.
    main->SetSizeHints(this);
    SetSizerAndFit(main);
    SetAutoLayout(true);
    Layout();
    Centre(wxBOTH);
    // Set last: from here on the handlers may use every field and icon.
    m_ready = true;
}

CUnlockWithCRDialog::~CUnlockWithCRDialog()
{
    // A wxString frees its characters without overwriting them, so the kept copies are wiped by
    // hand. ChangeValue below raises no text event, where SetValue would start an evaluation in a
    // dialog being destroyed.
    SecureWipe(m_lastResponse);
    SecureWipe(m_lastNewPin);
    SecureWipe(m_lastConfirmPin);
    // The response goes from the native control with the dialog; what the
    // control can give up now, it gives up.
    if (m_responseField)
        m_responseField->ChangeValue(wxEmptyString);
}

// Reads the native control, so the dialog must still exist. Blanks are included; ResponseBytes
// skips them.
wxString CUnlockWithCRDialog::GetResponse() const
{
    return m_responseField->GetValue();
}

// Reads the first PIN field alone. It is known to match the confirmation only when the dialog was
// closed with OK.
wxString CUnlockWithCRDialog::GetNewPin() const
{
    return m_newField->GetValue();
}

ByteBuffer CUnlockWithCRDialog::ResponseBytes(const wxString& response)
{
    // The text exists in two temporary forms: the UTF-8 copy is wiped as soon as ByteBuffer has
    // its own copy, and that one is wiped when its block is released. "1A 2b 3" gives the two
    // bytes 0x1A 0x2B; the lone 3 is dropped.
    wxScopedCharBuffer utf8 = response.utf8_str();
    ByteBuffer text(utf8.data());
    SecureWipe(utf8);
    return ByteBuffer::FromHex(text);
}

// Only hexadecimal digits and blanks stay in the response field: any other
// character sounds the bell and the field goes back to its last accepted text,
// the caret one position before where the refused change left it.
void CUnlockWithCRDialog::FilterResponse()
{
    // Read before SetValue below, which moves the caret.
    const long caret = m_responseField->GetInsertionPoint();
    wxString text = m_responseField->GetValue();
    CWipeOnExit wipe(text);
    // An empty text passes as well, so the field can be cleared. The old copy is wiped before the
    // assignment, which could otherwise leave its characters behind in freed memory.
    if (text.find_first_not_of(kResponseChars) == wxString::npos) {
        SecureWipe(m_lastResponse);
        m_lastResponse = text;
        return;
    }
    wxBell();
    // With "12AB" accepted, a g typed after the 2 gives "12gAB" with the caret at 3; the text
    // returns to "12AB" and the caret to 2. The clamp keeps the caret inside the restored text
    // when a longer paste is refused.
    m_responseField->SetValue(m_lastResponse);
    m_responseField->SetInsertionPoint(std::clamp(caret - 1, 0L, static_cast<long>(m_lastResponse.length())));
}

void CUnlockWithCRDialog::OnTextUpdated(wxCommandEvent&)
{
    if (!m_ready || m_evaluating)
        return;
    m_evaluating = true;

    m_minOk = CheckPinLength(m_newField, m_lastNewPin, m_minPinLength, m_maxPinLength) &&
              CheckPinLength(m_confirmField, m_lastConfirmPin, m_minPinLength, m_maxPinLength);
    {
        // The inner block limits the life of both PIN copies to the comparison; they are wiped at
        // its end.
        wxString newPin = m_newField->GetValue();
        wxString confirmPin = m_confirmField->GetValue();
        CWipeOnExit wipeNew(newPin);
        CWipeOnExit wipeConfirm(confirmPin);
        m_equalOk = newPin == confirmPin;
    }
    // Filtering comes first, so that the bytes are counted from accepted text and not from a
    // change just undone. For an expected length of 8, "0011 2233 4455 6677" has 16 digits and
    // passes.
    FilterResponse();
    m_responseOk = ResponseBytes(m_lastResponse).Size() == m_responseLength;

    SetRuleIcon(m_responseRuleIcon, m_responseOk);
    SetRuleIcon(m_minRuleIcon, m_minOk);
    SetRuleIcon(m_equalRuleIcon, m_equalOk);
    if (m_responseOk && m_equalOk && m_minOk) {
        m_okButton->Enable();
        m_okButton->SetDefault();
    } else {
        m_okButton->Disable();
    }
    m_evaluating = false;
}

void CUnlockWithCRDialog::OnTextEnter(wxCommandEvent&)
{
    // The click is queued, not handled here, so the dialog's OK handling runs after this text
    // event has returned. The flags are those of the last evaluation.
    if (m_ready && m_responseOk && m_equalOk && m_minOk && m_okButton->IsEnabled()) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        AddPendingEvent(click);
    }
}
