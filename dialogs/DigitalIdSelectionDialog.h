// The modal dialog in which the user picks a digital ID: the caller's digital
// IDs by user principal name, the validity of the selected one, the Active
// Directory the computer belongs to, optionally an always-use check box, and
// optionally a countdown on OK that chooses the selected digital ID by itself.
#pragma once

#ifndef KVDLG1_BUILDING
#define KVDLG1_BUILDING
#endif
#include "kvdlg1.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cstdint>

class CDigitalIDSelectionDialog : public wxDialog {
public:
    // records: count records, kept (not copied) for the dialog's lifetime;
    // null reads as none. Null texts read as empty. A defaultIndex at or beyond
    // count preselects the first line. The dialog ends with wxID_OK (OK, a
    // double-click, the countdown) or wxID_CANCEL (Cancel, Escape).
    CDigitalIDSelectionDialog(wxWindow* parent, const DigitalIdRecord* records, uint32_t count,
                              uint32_t defaultIndex, const char* directoryName, uint32_t showAlwaysUse,
                              uint32_t autoSelect);
    ~CDigitalIDSelectionDialog() override;

    // The handle of the line last taken from the list; null when there is none.
    void* GetSelectedId() const;
    // False when the check box is not shown, else whether it is ticked.
    bool GetAlwaysUse() const;

    // The countdown ends with the modal loop, so it never fires afterwards.
    void EndModal(int result) override;

private:
    void OnOk(wxCommandEvent& event);
    void OnListSelected(wxCommandEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCheckBox(wxCommandEvent& event);

    void FillList();
    void StopCountdown();
    void ShowCountdown();
    void PressOk();

    wxListBox* m_list = nullptr;
    wxCheckBox* m_alwaysUseCheck = nullptr;
    wxButton* m_okButton = nullptr;
    wxStaticText* m_validFromValue = nullptr;
    wxStaticText* m_validToValue = nullptr;
    uint32_t m_selection;
    int32_t m_countdown = 0;
    const DigitalIdRecord* m_records;
    uint32_t m_count;
    const char* m_directoryName;
    uint32_t m_showAlwaysUse;
    uint32_t m_autoSelect;
    wxTimer m_timer;

    wxDECLARE_EVENT_TABLE();
};
