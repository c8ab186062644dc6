#include "MessageDialog.h"

#include "ParentWindow.h"
#include "Translate.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <windows.h>

wxBEGIN_EVENT_TABLE(CMessageDialog, wxDialog)
    EVT_TIMER(wxID_ANY, CMessageDialog::OnTimer)
    EVT_CLOSE(CMessageDialog::OnClose)
wxEND_EVENT_TABLE()

namespace {

wxArtID IconFor(long style)
{
    if (style & wxICON_WARNING)
        return wxART_WARNING;
    if (style & wxICON_ERROR)
        return wxART_ERROR;
    if (style & wxICON_QUESTION)
        return wxART_QUESTION;
    return wxART_INFORMATION;
}

// The toolkit's message icons come from a shell function that it looks up in a
// shell it loads and frees again at once, keeping the pointer. The library
// loads the shell only when it is first needed, so from the first icon on it
// keeps the shell loaded itself.
wxBitmap MessageIcon(long style)
{
    static const HMODULE shell = LoadLibraryW(L"shell32.dll");
    (void)shell;
    return wxArtProvider::GetBitmap(IconFor(style), wxART_OTHER);
}

} // namespace

CMessageDialog::CMessageDialog(wxWindow* parent, const wxString& title, const wxString& message, long style,
                               int countdownSeconds)
    : wxDialog(ToolkitParent(parent), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               ParentStyle(parent, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX), wxS("dialog")),
      m_countdown(countdownSeconds)
{
    OwnByCallersWindow(this, parent);
    const bool question = (style & wxICON_QUESTION) != 0;

    // Line breaks come from the message alone; an '&' in it is no mnemonic.
    m_message = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(message), wxDefaultPosition,
                                 wxDefaultSize, 0, wxS("staticText"));

    m_icon = new wxStaticBitmap(this, wxID_ANY, MessageIcon(style),
                                wxDefaultPosition, wxDefaultSize, 0, wxS("staticBitmap"));
    m_icon->SetBackgroundColour(GetBackgroundColour());

    if (question) {
        m_yesButton = new wxButton(this, wxID_OK, Tr("&Yes"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxS("button"));
        m_noButton = new wxButton(this, wxID_CANCEL, Tr("&No"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxS("button"));
        m_yesButton->SetDefault();
    } else {
        m_okButton = new wxButton(this, wxID_OK, Tr("&OK"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxS("button"));
        m_okButton->SetDefault();
    }

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_icon, 0, wxLEFT | wxTOP | wxBOTTOM, 20);
    body->Add(m_message, 0, wxALIGN_CENTER | wxALL, 20);
    mainSizer->Add(body, 0, wxALIGN_CENTER, 0);
    if (question) {
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(m_yesButton, 0, wxALIGN_CENTER | wxALL, 5);
        buttons->Add(m_noButton, 0, wxALIGN_CENTER | wxALL, 5);
        mainSizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 15);
    } else {
        mainSizer->Add(m_okButton, 0, wxALIGN_CENTER | wxALL, 20);
    }

    // Only a question counts down, and only a positive number of seconds: a
    // negative count would never reach zero.
    const bool countdown = question && m_countdown > 0;
    if (countdown) {
        m_timer.SetOwner(this);
        ShowCountdown();
    } else {
        m_countdown = 0;
    }

    mainSizer->SetSizeHints(this);
    SetSizerAndFit(mainSizer);
    SetAutoLayout(true);
    Layout();
    Centre(wxBOTH);
    SetFocus();
    Raise();

    if (countdown)
        m_timer.Start(1000, wxTIMER_CONTINUOUS);
}

CMessageDialog::~CMessageDialog()
{
    m_timer.Stop();
}

void CMessageDialog::EndModal(int result)
{
    m_timer.Stop();
    wxDialog::EndModal(result);
}

void CMessageDialog::ShowCountdown()
{
    m_yesButton->SetLabel(wxString::Format(TrFormat("&Yes (%ds)"), m_countdown));
}

void CMessageDialog::OnTimer(wxTimerEvent&)
{
    if (m_countdown <= 0)
        return;
    --m_countdown;
    ShowCountdown();
    if (m_countdown == 0) {
        m_timer.Stop();
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        AddPendingEvent(click);
    }
}

// The close box refuses, in both forms.
void CMessageDialog::OnClose(wxCloseEvent&)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
}
