// The modal dialog in which the user chooses how a blocked PIN is unblocked:
// with the PUK, or off-line by challenge and response with one of the
// algorithms the library knows. With "challenge and response only" the user
// sees just the hint, the algorithms and the buttons.
#pragma once

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>

#include <cstdint>

class CTextPanel;

class CSelectUnblockMethodDialog : public wxDialog {
public:
    // algorithms: the caller's codes (count of them; null reads as none). Only
    // the known codes give an entry, so positions count the known codes only.
    CSelectUnblockMethodDialog(wxWindow* parent, bool crOnly, const uint32_t* algorithms, uint32_t count);
    ~CSelectUnblockMethodDialog() override;

    // 1: unblock with the PUK; 2: off-line by challenge and response.
    uint32_t GetMethod() const;
    // The position of the chosen entry, 0xFFFFFFFF when none is chosen.
    uint32_t GetAlgorithmIndex() const;

private:
    void OnRadio(wxCommandEvent& event);

    wxRadioButton* m_pukRadio = nullptr;
    wxRadioButton* m_offlineRadio = nullptr;
    CTextPanel* m_hintPanel = nullptr;
    wxComboBox* m_algorithmCombo = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    bool m_crOnly;
    const uint32_t* m_algorithms;
    uint32_t m_count;

    wxDECLARE_EVENT_TABLE();
};
