// The library's own message box: an icon chosen by style bits, the message and
// either an OK button or Yes and No, with an optional countdown on Yes that
// answers Yes by itself when it runs out.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxStaticBitmap;
class wxStaticText;

class CMessageDialog : public wxDialog {
public:
    // parent: null, a window of the library's own, or a caller's window as the
    // toolkit wraps it (the box is then owned by the caller's top-level window).
    // style: the toolkit's message-box icon flags; wxICON_QUESTION makes the
    // Yes/No form. countdownSeconds counts Yes down (question form only); 0 or
    // less means no countdown. Title and message are shown as given. The box
    // ends with wxID_OK (OK, Yes, the countdown) or wxID_CANCEL (No, the close
    // box).
    CMessageDialog(wxWindow* parent, const wxString& title, const wxString& message, long style,
                   int countdownSeconds);
    ~CMessageDialog() override;

    // The countdown ends with the modal loop, so it never fires afterwards.
    void EndModal(int result) override;

private:
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void ShowCountdown();

    wxStaticText* m_message = nullptr;
    wxStaticBitmap* m_icon = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_yesButton = nullptr;
    wxButton* m_noButton = nullptr;
    wxTimer m_timer;
    int m_countdown = 0;

    wxDECLARE_EVENT_TABLE();
};
