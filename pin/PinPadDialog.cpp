/*
 * Shows which step of a PIN entry is due and, if asked to, echoes the keys as stars; the PIN
 * itself is never typed into it. The constructor builds the parts its flags select, and the caller
 * then drives the dialog: NextPin moves the highlight, AddChar, DelChar and ClearChars change the
 * echo line, and Cancel, Timeout and Accept replace it with a status text. The number of stars is
 * kept nowhere but in the label of the echo line. The methods work without an echo line and then
 * leave the echo out.
 */
#include "PinPadDialog.h"

#include "PinPrompt.h"
#include "SignatureBitmap.h"
#include "Translate.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>

namespace {

const wxColour kCurrentStep(0, 0, 0);
const wxColour kOtherStep(143, 143, 143);

constexpr wxChar kStar = wxS('*');
constexpr wxChar kFree = wxS('_');

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPinPadDialog, wxDialog)
    EVT_BUTTON(CPinPadDialog::kAbortId, CPinPadDialog::OnAbort)
    EVT_CLOSE(CPinPadDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

const wxString& CPinPadDialog::RestingEchoText()
{
    static const wxString resting(kEchoLength, kFree);
    return resting;
}

CPinPadDialog::CPinPadDialog(bool showAbort, bool verifyOnly, bool legalNotice, bool keyboardEcho)
    : wxDialog(nullptr, wxID_ANY, Tr("PinPad"), wxDefaultPosition, wxSize(200, 200),
               wxCAPTION | wxSTAY_ON_TOP | wxDIALOG_NO_PARENT, wxS("dialog"))
{
    // Never the owner of the library's other dialogs, and no key closes it:
    // only its launcher removes it.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
    SetEscapeId(wxID_NONE);

    auto* main = new wxBoxSizer(wxVERTICAL);
    if (legalNotice) {
        main->Add(new wxStaticBitmap(this, wxID_ANY, SignatureBitmap(), wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("staticBitmap")),
                  0, wxALL | wxALIGN_CENTRE_HORIZONTAL, 5);
        wxStaticText* warning =
            NewStaticText(this, Tr("You are about to create a legally binding digital signature!"));
        warning->SetFont(warning->GetFont().Bold());
        main->Add(warning, 0, wxALL | wxALIGN_CENTRE_HORIZONTAL, 5);
        main->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                   wxS("staticLine")),
                  0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    }

    const wxFont stepFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
    // A static box label treats an ampersand as a mnemonic mark, so one in the translated text has
    // to be escaped.
    auto* steps = new wxStaticBoxSizer(wxVERTICAL, this, wxControl::EscapeMnemonics(Tr("Action to perform")));
    m_enterPinLabel = NewStaticText(this, Tr("Enter your PIN"));
    if (!verifyOnly) {
        m_newPinLabel = NewStaticText(this, Tr("Enter the new PIN"));
        m_confirmPinLabel = NewStaticText(this, Tr("Confirm the new PIN"));
    }
    for (wxStaticText* label : {m_enterPinLabel, m_newPinLabel, m_confirmPinLabel})
        if (label) {
            label->SetFont(stepFont);
            steps->Add(label, 0, wxALL, 5);
        }
    main->Add(steps, 0, wxEXPAND | wxALL, 5);

    if (keyboardEcho) {
        auto* echo = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
        m_echoLine = new wxStaticText(this, wxID_ANY, RestingEchoText(), wxDefaultPosition, wxDefaultSize, 0,
                                      wxS("staticText"));
        // In a fixed-width font a star takes the same room as the underscore it replaces, so the
        // line does not shift while keys are pressed.
        m_echoLine->SetFont(wxFont(24, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false));
        echo->Add(m_echoLine, 0, wxEXPAND | wxALL, 5);
        main->Add(echo, 0, wxEXPAND | wxALL, 15);
    }

    if (showAbort) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // The stretching spacer takes up the free width and pushes the button to the right edge.
        row->Add(0, 0, 1, 0, 0);
        row->Add(new wxButton(this, kAbortId, Tr("&Abort"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("button")),
                 0, wxALL, 5);
        main->Add(row, 0, wxEXPAND, 0);
    }

    // Needs the labels and the echo line to exist; it highlights the opening step the same way as
    // each later one.
    NextPin();

    // Placed by the system like any new window, neither centred nor raised,
    // and the focus stays where it is.
    main->SetSizeHints(this);
    SetSize(-1, -1, 240, 200, wxSIZE_USE_EXISTING);
    SetSizerAndFit(main);
    SetAutoLayout(true);
    Layout();
}

void CPinPadDialog::NextPin()
{
    wxStaticText* const labels[] = {m_enterPinLabel, m_newPinLabel, m_confirmPinLabel};
    for (wxStaticText* label : labels)
        if (label)
            label->SetForegroundColour(kOtherStep);
    if (m_echoLine)
        SetEchoText(RestingEchoText());
    ++m_step;
    // Steps count from 1, so step 1 highlights labels[0]. With verifyOnly, steps 2 and 3 have no
    // label, and past step 3 there is none left; the labels then all stay grey.
    if (m_step >= 1 && m_step <= 3 && labels[m_step - 1])
        labels[m_step - 1]->SetForegroundColour(kCurrentStep);
    for (wxStaticText* label : labels)
        if (label)
            label->Refresh();
}

void CPinPadDialog::AddChar()
{
    if (!m_echoLine)
        return;
    wxString text = EchoText();
    // The next free place is the one after the last star: "**__" becomes "***_". Without a star it
    // is the first place.
    const size_t last = text.rfind(kStar);
    const size_t next = last == wxString::npos ? 0 : last + 1;
    // A full line stays as it is.
    if (next >= text.length())
        return;
    text[next] = kStar;
    SetEchoText(text);
}

void CPinPadDialog::DelChar()
{
    if (!m_echoLine)
        return;
    wxString text = EchoText();
    const size_t last = text.rfind(kStar);
    if (last == wxString::npos)
        return;
    // Takes back the last star only: "***_" becomes "**__".
    text[last] = kFree;
    SetEchoText(text);
}

void CPinPadDialog::ClearChars()
{
    if (m_echoLine)
        SetEchoText(RestingEchoText());
}

void CPinPadDialog::Cancel()
{
    ShowStatus(Tr("Cancel Pressed"));
}

void CPinPadDialog::Timeout()
{
    ShowStatus(Tr("Timer Expired"));
}

void CPinPadDialog::Accept()
{
    ShowStatus(Tr("Ok Pressed"));
}

// Centres the text in a line of kEchoLength characters, changing the argument itself. For a length
// of 15, "Ok Pressed" has 10 characters: 5 / 2 = 2 underscores go in front, Pad adds the remaining
// 3 behind, and the inner space becomes an underscore, giving "__Ok_Pressed___". Truncate must
// come before the subtractions, which are unsigned and would wrap around for a longer text.
wxString& CPinPadDialog::FormatEchoText(wxString& text)
{
    text.Trim(true);
    text.Trim(false);
    text.Truncate(kEchoLength);
    text.Prepend(wxString((kEchoLength - text.length()) / 2, kFree));
    text.Pad(kEchoLength - text.length(), kFree);
    text.Replace(wxS(" "), wxString(kFree));
    return text;
}

void CPinPadDialog::OnAbort(wxCommandEvent&)
{
    // Only records the wish; the dialog stays open until the code that drives it looks at the flag
    // and removes it.
    m_abortRequested = true;
}

void CPinPadDialog::OnClose(wxCloseEvent& event)
{
    // The close keys (Alt+F4) would hide the prompt behind its caller's back.
    if (event.CanVeto())
        event.Veto();
}

wxString CPinPadDialog::EchoText() const
{
    return m_echoLine->GetLabelText();
}

// Like EchoText, needs m_echoLine to exist; the callers test it first.
void CPinPadDialog::SetEchoText(const wxString& text)
{
    m_echoLine->SetLabelText(text);
}

// Takes the text by value because FormatEchoText rewrites it. Without an echo line the status is
// dropped, as there is no other place to show it.
void CPinPadDialog::ShowStatus(wxString text)
{
    if (m_echoLine)
        SetEchoText(FormatEchoText(text));
}
