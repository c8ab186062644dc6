// The key-generation notice: a key icon that changes colour twice a second
// beside "Generating key-pair, please wait...". No buttons; shown modelessly,
// always on top, until it is hidden.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>

class wxStaticBitmap;
class wxStaticText;

class CKeyGenProgressDialog : public wxDialog {
public:
    // parent: the parent window from before the notice. A caller's window owns
    // the notice natively; a notice of the library's own is no parent of it, as
    // it may be hidden (and destroyed) while this one stays.
    explicit CKeyGenProgressDialog(wxWindow* parent);
    ~CKeyGenProgressDialog() override;

private:
    void OnTimer(wxTimerEvent& event);

    wxTimer m_timer;
    wxStaticBitmap* m_icon = nullptr;
    wxStaticText* m_text = nullptr;
    uint32_t m_phase = 0;

    wxDECLARE_EVENT_TABLE();
};
