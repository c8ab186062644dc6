/*
 * Lets the user pick one of the caller's records and keeps the picked index in m_selection, from
 * which GetSelectedId later finds the handle. The constructor fills the list, preselects a line
 * and shows its dates through the handler that also serves later clicks. With autoSelect a timer
 * counts down on the OK label and then presses OK; selecting a line or clicking the check box
 * stops it. A double-click and the countdown both post a button event, so they pass through OnOk
 * as a real click does.
 */
#include "DigitalIdSelectionDialog.h"

#include "AutoSelectTimeout.h"
#include "CallerText.h"
#include "DialogFinish.h"
#include "Translate.h"

#include <wx/sizer.h>

#include <windows.h>

#include <vector>

// clang-format off
wxBEGIN_EVENT_TABLE(CDigitalIDSelectionDialog, wxDialog)
    EVT_BUTTON(wxID_OK, CDigitalIDSelectionDialog::OnOk)
    EVT_LISTBOX(wxID_ANY, CDigitalIDSelectionDialog::OnListSelected)
    EVT_LISTBOX_DCLICK(wxID_ANY, CDigitalIDSelectionDialog::OnListDoubleClick)
    EVT_TIMER(wxID_ANY, CDigitalIDSelectionDialog::OnTimer)
    EVT_CHECKBOX(wxID_ANY, CDigitalIDSelectionDialog::OnCheckBox)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

const int kListId = 2000;
const uint32_t kNoSelection = 0xFFFFFFFFu;
// Shown until a digital ID is selected; not translated.
const wchar_t kDatePlaceholder[] = L"XXXXXXXX-XXXX-XXXX XX:XX:XX";

// The file name of the host program, without its folder. The path is read
// whole, however long it is.
wxString HostFileName()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return wxString();
        // A result equal to the buffer size means that the path was cut off, so only a shorter one
        // is taken.
        if (length < path.size())
            return wxString(path.data(), length).AfterLast(L'\\');
        // Windows keeps no path of more than 32767 characters.
        if (path.size() > 32768)
            return wxString();
        // From 260 characters the size doubles up to 33280, the first above the bound, so the loop
        // makes at most eight reads.
        path.resize(path.size() * 2);
    }
}

wxStaticText* NewText(wxWindow* parent, const wxString& label)
{
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
}

// A caller's text, shown as typed ('&' is no mnemonic).
wxStaticText* NewCallerText(wxWindow* parent, const wxString& text)
{
    // Each '&' is doubled: "R&D" goes in as "R&&D" and is drawn as "R&D".
    return NewText(parent, wxControl::EscapeMnemonics(text));
}

} // namespace

// Without a parent, wxDIALOG_NO_PARENT keeps the toolkit from adopting the application's top
// window as one. Null records make m_count 0 whatever count says, so the index tests against
// m_count also guard the pointer.
CDigitalIDSelectionDialog::CDigitalIDSelectionDialog(wxWindow* parent, const DigitalIdRecord* records,
                                                     uint32_t count, uint32_t defaultIndex,
                                                     const char* directoryName, uint32_t showAlwaysUse,
                                                     uint32_t autoSelect)
    : wxDialog(parent, wxID_ANY, Tr("Select Digital ID"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSTAY_ON_TOP | (parent ? 0 : wxDIALOG_NO_PARENT), wxS("dialog")),
      m_selection(defaultIndex), m_records(records), m_count(records ? count : 0), m_directoryName(directoryName),
      m_showAlwaysUse(showAlwaysUse), m_autoSelect(autoSelect)
{
    // Replaces the title given to the base class, for example with "Select Digital ID (host.exe)".
    // The brackets stay empty when the file name cannot be read.
    SetTitle(wxString::Format(wxS("%s (%s)"), Tr("Select Digital ID"), HostFileName()));

    wxStaticText* heading =
        NewText(this, Tr("Multiple Digital IDs found; please select an appropriate Digital ID from the list below:"));
    wxStaticText* validFromLabel = NewText(this, wxString::Format(wxS("%s: "), Tr("Valid From")));
    m_validFromValue = NewText(this, kDatePlaceholder);
    wxStaticText* validToLabel = NewText(this, wxString::Format(wxS("%s: "), Tr("Valid To")));
    m_validToValue = NewText(this, kDatePlaceholder);
    wxStaticText* directoryLabel = NewText(this, Tr("This computer is a member of the following Active Directory: "));
    wxStaticText* directoryText = NewCallerText(this, CallerText(m_directoryName));
    wxStaticText* upnLabel = NewText(this, wxString::Format(wxS("%s:"), Tr("User Principal Name (UPN)")));
    const wxFont bold = validFromLabel->GetFont().Bold();
    m_validFromValue->SetFont(bold);
    m_validToValue->SetFont(bold);

    m_list = new wxListBox(this, kListId, wxDefaultPosition, wxSize(350, 75), 0, nullptr,
                           wxLB_SINGLE | wxLB_NEEDED_SB | wxHSCROLL, wxDefaultValidator, wxS("listBox"));
    FillList();
    if (defaultIndex < m_list->GetCount())
        m_list->SetSelection(static_cast<int>(defaultIndex));
    // SetSelection raises no event, so the handler is called by hand to set m_selection and the
    // dates. It needs the list and both date texts to exist already. The OK button is still null
    // here, which is harmless because StopCountdown returns early while the timer is not running.
    wxCommandEvent initial;
    OnListSelected(initial);
    directoryText->SetFont(bold);

    if (m_showAlwaysUse) {
        m_alwaysUseCheck =
            new wxCheckBox(this, wxID_ANY, Tr("Always use this Digital ID (this dialog will not be displayed again)"),
                           wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    }
    m_okButton = new wxButton(this, wxID_OK, Tr("&OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxS("button"));
    auto* cancelButton = new wxButton(this, wxID_CANCEL, Tr("&Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, wxS("button"));
    m_okButton->SetDefault();
    // An empty list has nothing to choose: only Cancel ends the dialog.
    const bool empty = m_list->IsEmpty();
    if (empty)
        m_okButton->Disable();

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(heading, 0, wxALL, 5);
    mainSizer->Add(upnLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    mainSizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* validity = new wxBoxSizer(wxHORIZONTAL);
    validity->Add(validFromLabel, 0, wxALL, 0);
    validity->Add(m_validFromValue, 0, wxRIGHT, 5);
    validity->Add(validToLabel, 0, wxALL, 0);
    validity->Add(m_validToValue, 0, wxALL, 0);
    mainSizer->Add(validity, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    auto* directory = new wxBoxSizer(wxHORIZONTAL);
    directory->Add(directoryLabel, 0, wxALL, 0);
    directory->Add(directoryText, 0, wxALL, 0);
    mainSizer->Add(directory, 0, wxALL, 5);
    if (m_alwaysUseCheck)
        mainSizer->Add(m_alwaysUseCheck, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_okButton, 0, wxALL | wxALIGN_CENTRE, 5);
    buttons->Add(cancelButton, 0, wxALL | wxALIGN_CENTRE, 5);
    mainSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 0);

    // The countdown, ticking the check box for it, and only with something to
    // choose.
    bool countdown = false;
    if (m_autoSelect && !empty) {
        m_timer.SetOwner(this);
        // A negative length leaves countdown false: OK keeps its plain label and the dialog waits
        // for the user.
        m_countdown = GetAutoSelectTimeout();
        countdown = m_countdown >= 0;
        if (countdown) {
            ShowCountdown();
            if (m_alwaysUseCheck)
                m_alwaysUseCheck->SetValue(true);
        }
    }

    // The longer OK label of the countdown is in place before the fit.
    FinishDialog(this, mainSizer, false);

    if (countdown) {
        // A length of 0 still goes through the timer, so that OK is pressed from the event loop
        // and not from within the constructor. The count is raised to 1 because OnTimer ignores a
        // count of 0; the single tick then brings it down and presses OK.
        if (m_countdown == 0) {
            m_countdown = 1;
            m_timer.Start(1, wxTIMER_CONTINUOUS);
        } else {
            m_timer.Start(1000, wxTIMER_CONTINUOUS);
        }
    }
}

CDigitalIDSelectionDialog::~CDigitalIDSelectionDialog()
{
    m_timer.Stop();
}

// A failure while filling keeps the lines appended so far.
void CDigitalIDSelectionDialog::FillList()
{
    try {
        for (uint32_t i = 0; i < m_count; ++i) {
            // The handle travels as the line's client data. The list is not sorted, so line i
            // stays record i, which OnListSelected relies on when it looks up the dates.
            m_list->Append(CallerText(m_records[i].name), m_records[i].handle);
            // Repeated for each line, so the first one is already selected if a later Append
            // throws.
            m_list->SetSelection(0);
        }
    } catch (...) {
    }
}

void* CDigitalIDSelectionDialog::GetSelectedId() const
{
    // The bound is the list's own count, which is below m_count when filling broke off. An index
    // of 0xFFFFFFFF, left by an empty list, fails the test too.
    return m_selection < m_list->GetCount() ? m_list->GetClientData(m_selection) : nullptr;
}

bool CDigitalIDSelectionDialog::GetAlwaysUse() const
{
    return m_alwaysUseCheck && m_alwaysUseCheck->GetValue();
}

void CDigitalIDSelectionDialog::EndModal(int result)
{
    m_timer.Stop();
    wxDialog::EndModal(result);
}

void CDigitalIDSelectionDialog::StopCountdown()
{
    // Keeps the label untouched when no countdown runs, and lets the constructor come through here
    // before the OK button exists.
    if (!m_timer.IsRunning())
        return;
    m_timer.Stop();
    m_okButton->SetLabel(Tr("&OK"));
}

void CDigitalIDSelectionDialog::ShowCountdown()
{
    // With 9 seconds left the button reads "OK (9s)".
    m_okButton->SetLabel(wxString::Format(wxS("%s (%ds)"), Tr("&OK"), m_countdown));
}

void CDigitalIDSelectionDialog::PressOk()
{
    // Posted and not handled at once, so the list or timer handler that asked for it returns
    // before the dialog ends.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    AddPendingEvent(click);
}

void CDigitalIDSelectionDialog::OnListSelected(wxCommandEvent& event)
{
    StopCountdown();
    // With no line selected GetSelection gives -1, which becomes 0xFFFFFFFF here; the range test
    // then fails and the dates stay as they were.
    m_selection = static_cast<uint32_t>(m_list->GetSelection());
    if (m_selection < m_count) {
        const DigitalIdRecord& record = m_records[m_selection];
        m_validFromValue->SetLabelText(CallerText(record.validFrom));
        m_validToValue->SetLabelText(CallerText(record.validTo));
        // Dates of another length move the labels after them (once laid out).
        if (GetSizer())
            Layout();
    }
    event.Skip();
}

void CDigitalIDSelectionDialog::OnListDoubleClick(wxCommandEvent&)
{
    // The countdown is not stopped here: EndModal does that once the posted click is handled.
    m_selection = static_cast<uint32_t>(m_list->GetSelection());
    PressOk();
}

void CDigitalIDSelectionDialog::OnTimer(wxTimerEvent&)
{
    // A tick that still arrives after the count has reached 0 must not press OK a second time.
    if (m_countdown <= 0)
        return;
    // From 3, the ticks show 2, 1 and 0, and the third one presses OK, three seconds after the
    // start.
    --m_countdown;
    ShowCountdown();
    if (m_countdown == 0) {
        m_timer.Stop();
        PressOk();
    }
}

// Any click on the check box, whichever state it leaves, stops the countdown.
void CDigitalIDSelectionDialog::OnCheckBox(wxCommandEvent& event)
{
    StopCountdown();
    event.Skip();
}

// A disabled OK does nothing, whoever clicks it (BM_CLICK still reports a
// click): with nothing to choose, only closing ends the dialog.
void CDigitalIDSelectionDialog::OnOk(wxCommandEvent& event)
{
    // Skip passes the click on to wxDialog, whose own handler ends the modal loop with wxID_OK.
    // Without it the click goes no further.
    if (m_okButton->IsEnabled())
        event.Skip();
}
