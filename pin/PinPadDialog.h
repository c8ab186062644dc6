// The PIN-pad prompt: a small modeless window above all others that shows
// what a PIN-pad reader waits for while the PIN is typed on its keypad. It
// lists the steps of the operation (the current one black, the others grey),
// can show an echo line of 15 positions that fills with stars as the reader
// reports key presses, the signature warning with its picture, and an Abort
// button whose click the caller polls. It has no parent, never takes the
// activation, and only its owner (the launcher) removes it.
#pragma once

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <cstdint>

class CPinPadDialog : public wxDialog {
public:
    static constexpr int kAbortId = 6228;
    // The echo line's positions, and its resting text.
    static constexpr size_t kEchoLength = 15;
    static const wxString& RestingEchoText();

    CPinPadDialog(bool showAbort, bool verifyOnly, bool legalNotice, bool keyboardEcho);

    // The next step becomes current; the echo line comes back to rest.
    void NextPin();
    // One star more or less on the echo line, or none at all.
    void AddChar();
    void DelChar();
    void ClearChars();
    // The reader's outcome, centred on the echo line.
    void Cancel();
    void Timeout();
    void Accept();

    // Abort was clicked at some time since the prompt was shown.
    bool ShouldAbort() const { return m_abortRequested; }

    // Makes text a 15-character echo text: trimmed, cut to 15 characters,
    // centred between underscores (the odd one to the right), every blank an
    // underscore.
    static wxString& FormatEchoText(wxString& text);

private:
    void OnAbort(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxString EchoText() const;
    void SetEchoText(const wxString& text);
    void ShowStatus(wxString text);

    uint32_t m_step = 0;
    bool m_abortRequested = false;
    wxStaticText* m_echoLine = nullptr;
    wxStaticText* m_enterPinLabel = nullptr;
    wxStaticText* m_newPinLabel = nullptr;
    wxStaticText* m_confirmPinLabel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
