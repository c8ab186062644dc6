// The modal dialog in which the user picks one of the caller's tokens: a list
// of "first (second)" lines, each carrying the caller's value, and OK.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

class CTokenDialog : public wxDialog {
public:
    // parent: null, a window of the library's own, or a caller's window as the
    // toolkit wraps it (the dialog is then owned by the caller's top-level
    // window). The dialog ends with wxID_OK (OK, Escape, a double-click on a
    // line) or wxID_CANCEL (the close box).
    explicit CTokenDialog(wxWindow* parent);
    ~CTokenDialog() override;

    // Appends the line "first (second)", both texts without trailing white
    // space, with the caller's value, and selects the first line.
    void AddToken(wxString first, wxString second, void* clientData);
    // The value of the selected line; null when no line is selected.
    void* GetSelectedData() const;

private:
    void OnOk(wxCommandEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxStaticText* m_prompt = nullptr;
    wxListBox* m_list = nullptr;
    wxButton* m_okButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
