#include "TokenDialog.h"

#include "DialogFinish.h"
#include "ParentWindow.h"
#include "Translate.h"

#include <wx/sizer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CTokenDialog, wxDialog)
    EVT_BUTTON(wxID_OK, CTokenDialog::OnOk)
    EVT_LISTBOX_DCLICK(wxID_ANY, CTokenDialog::OnListDoubleClick)
    EVT_CLOSE(CTokenDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

CTokenDialog::CTokenDialog(wxWindow* parent)
    : wxDialog(ToolkitParent(parent), wxID_ANY, Tr("Select a token"), wxDefaultPosition, wxSize(200, 200),
               ParentStyle(parent, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX), wxS("dialog"))
{
    OwnByCallersWindow(this, parent);

    m_prompt = new wxStaticText(this, wxID_ANY, Tr("Please select a token:"), wxPoint(5, 5), wxSize(200, 15), 0,
                                wxS("staticText"));
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(200, 75), 0, nullptr,
                           wxLB_SINGLE | wxLB_NEEDED_SB | wxHSCROLL, wxDefaultValidator, wxS("listBox"));
    m_okButton = new wxButton(this, wxID_OK, Tr("&OK"), wxPoint(5, 40), wxDefaultSize, 0, wxDefaultValidator,
                              wxS("button"));
    m_okButton->SetDefault();
    // Nothing to choose until a token is added.
    m_okButton->Disable();

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(m_prompt, 0, wxALL | wxALIGN_CENTRE, 5);
    mainSizer->Add(m_list, 1, wxALL | wxALIGN_CENTRE, 5);
    mainSizer->Add(m_okButton, 0, wxALL | wxALIGN_CENTRE, 5);

    FinishDialog(this, mainSizer, true);
}

CTokenDialog::~CTokenDialog() = default;

void CTokenDialog::AddToken(wxString first, wxString second, void* clientData)
{
    second.Trim(true);
    first.Trim(true);
    m_list->Append(wxString::Format(wxS("%s (%s)"), first, second), clientData);
    m_list->SetSelection(0);
    m_okButton->Enable();
}

void* CTokenDialog::GetSelectedData() const
{
    const int selected = m_list->GetSelection();
    return selected == wxNOT_FOUND ? nullptr : m_list->GetClientData(static_cast<unsigned>(selected));
}

// The double-clicked line is selected by the click before it: it is chosen as
// OK would choose it.
void CTokenDialog::OnListDoubleClick(wxCommandEvent&)
{
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    AddPendingEvent(click);
}

// The close box chooses nothing (the toolkit would press OK, the only button).
void CTokenDialog::OnClose(wxCloseEvent&)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
}

// A disabled OK does nothing, whoever clicks it (BM_CLICK still reports a
// click): with nothing to choose, only closing ends the dialog.
void CTokenDialog::OnOk(wxCommandEvent& event)
{
    if (m_okButton->IsEnabled())
        event.Skip();
}
