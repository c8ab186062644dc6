/*
 * Lets the user pick the way to unblock a PIN and, for the off-line way, an algorithm. The
 * constructor fills the list from the caller's codes and sets the starting state; from then on
 * OnRadio keeps the two radio buttons exclusive and enables the hint and the list only for the
 * off-line choice. GetAlgorithmIndex matters only when GetMethod gives 2, since it reports the
 * list's selection whichever method is chosen.
 */
#include "SelectUnblockMethodDialog.h"

#include "TextPanel.h"
#include "Translate.h"

#include <wx/sizer.h>
#include <wx/statline.h>

namespace {

constexpr wxWindowID kPukRadioId = 6402;
constexpr wxWindowID kOfflineRadioId = 6403;
constexpr uint32_t kHintWrap = 65;

// The entry of an algorithm code; empty for a code the library does not know.
wxString AlgorithmEntry(uint32_t code)
{
    switch (code) {
    case 0:
        return Tr("3DES ECB Challenge/Response");
    case 1:
        return Tr("3DES ECB Witness/Challenge/Response");
    default:
        return wxString();
    }
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CSelectUnblockMethodDialog, wxDialog)
    EVT_RADIOBUTTON(kPukRadioId, CSelectUnblockMethodDialog::OnRadio)
    EVT_RADIOBUTTON(kOfflineRadioId, CSelectUnblockMethodDialog::OnRadio)
wxEND_EVENT_TABLE()
// clang-format on

CSelectUnblockMethodDialog::CSelectUnblockMethodDialog(wxWindow* parent, bool crOnly, const uint32_t* algorithms,
                                                       uint32_t count)
    : wxDialog(parent, wxID_ANY, Tr("Unlock PIN"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | (parent ? 0 : wxDIALOG_NO_PARENT), wxS("dialog")),
      m_crOnly(crOnly), m_algorithms(algorithms), m_count(algorithms ? count : 0)
{
    // wxRB_SINGLE leaves each button outside any group, so the toolkit does not clear one when the
    // other is chosen; OnRadio does that.
    m_pukRadio = new wxRadioButton(this, kPukRadioId, Tr("Unlock PIN using the PUK"), wxDefaultPosition,
                                   wxDefaultSize, wxRB_SINGLE, wxDefaultValidator, wxS("radioButton"));
    m_pukRadio->SetValue(true);
    m_offlineRadio = new wxRadioButton(this, kOfflineRadioId, Tr("Unlock PIN via off-line PIN unlock"),
                                       wxDefaultPosition, wxDefaultSize, wxRB_SINGLE, wxDefaultValidator,
                                       wxS("radioButton"));
    m_offlineRadio->SetValue(false);
    m_hintPanel = new CTextPanel(this,
                                 Tr("Please select the unlocking algorithm from the drop-down box below. Your "
                                    "helpdesk can tell you which algorithm you should select."),
                                 kHintWrap, wxFONTWEIGHT_NORMAL, 0, 0);
    m_algorithmCombo = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                      wxCB_READONLY | wxCB_DROPDOWN, wxDefaultValidator, wxS("comboBox"));
    try {
        // Unknown codes are skipped, so list positions can differ from array positions: codes 1,
        // 7, 0 give the entries for 1 and 0 at positions 0 and 1. A null array has already made
        // m_count 0.
        for (uint32_t i = 0; i < m_count; ++i) {
            const wxString entry = AlgorithmEntry(m_algorithms[i]);
            if (!entry.empty())
                m_algorithmCombo->Append(entry);
        }
    } catch (...) {
        // The list keeps the entries added so far.
    }
    // An empty list is left without a selection, which GetAlgorithmIndex reports as 0xFFFFFFFF.
    if (!m_algorithmCombo->IsListEmpty())
        m_algorithmCombo->SetSelection(0);
    // Matches the PUK choice set above; OnRadio or the m_crOnly branch enables both again.
    m_algorithmCombo->Disable();
    m_hintPanel->Disable();

    m_okButton = new wxButton(this, wxID_OK, Tr("&OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxS("button"));
    m_cancelButton = new wxButton(this, wxID_CANCEL, Tr("&Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxS("button"));
    m_okButton->SetDefault();

    // The radio buttons are hidden but still hold the answer: with PUK off and off-line on,
    // GetMethod returns 2.
    if (m_crOnly) {
        m_pukRadio->Hide();
        m_offlineRadio->SetValue(true);
        m_offlineRadio->Hide();
        m_hintPanel->Enable();
        m_pukRadio->SetValue(false);
        m_algorithmCombo->Enable();
    }

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_pukRadio, 0, wxALL, 5);
    // The line separates the two choices, so it is not created when both are hidden; the sizer
    // gives hidden windows no room.
    if (!m_crOnly)
        main->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                  wxEXPAND | wxALL, 5);
    main->Add(m_offlineRadio, 0, wxALL, 5);
    main->Add(m_hintPanel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    main->Add(m_algorithmCombo, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_okButton, 0, wxALL, 5);
    buttons->Add(m_cancelButton, 0, wxALL, 5);
    main->Add(buttons, 0, wxALIGN_RIGHT, 0);

    main->SetSizeHints(this);
    SetSizerAndFit(main);
    SetAutoLayout(true);
    Layout();
    Centre(wxBOTH);
}

CSelectUnblockMethodDialog::~CSelectUnblockMethodDialog() = default;

uint32_t CSelectUnblockMethodDialog::GetMethod() const
{
    // PUK wins if both buttons are set, and it is also the answer if neither is.
    if (m_pukRadio->GetValue())
        return 1;
    return m_offlineRadio->GetValue() ? 2 : 1;
}

uint32_t CSelectUnblockMethodDialog::GetAlgorithmIndex() const
{
    // wxNOT_FOUND is -1, which the cast turns into 0xFFFFFFFF.
    return static_cast<uint32_t>(m_algorithmCombo->GetSelection());
}

void CSelectUnblockMethodDialog::OnRadio(wxCommandEvent& event)
{
    const bool offline = event.GetId() == kOfflineRadioId;
    // Both values follow from the id of the clicked button; setting a value raises no new radio
    // event, so the handler does not call itself.
    m_offlineRadio->SetValue(offline);
    m_pukRadio->SetValue(!offline);
    m_algorithmCombo->Enable(m_offlineRadio->GetValue());
    m_hintPanel->Enable(m_offlineRadio->GetValue());
    event.Skip();
}
