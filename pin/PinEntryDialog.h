// The modal dialog that asks for a token's PIN to log in: the token's name,
// the failure and warning lines after failed attempts, the masked PIN field
// and its two length rules; OK is enabled only while both rules hold.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cstdint>

class CSecureTextControl;
struct PinAttempts;

class CPinEntryDialog : public wxDialog {
public:
    // The flag form (request 0x1301).
    CPinEntryDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen, bool noFailures,
                    bool finalTry, bool firstPrompt);
    // The counter form (request 0x1302): the flags follow from the counters and
    // the repeated-failure warning names the tries left.
    CPinEntryDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen, uint32_t maxTries,
                    uint32_t triesLeft, bool firstPrompt);
    ~CPinEntryDialog() override;

    // The typed PIN; the caller overwrites the copy with SecureWipe.
    wxString GetPin() const;

private:
    CPinEntryDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen,
                    const PinAttempts& attempts);
    void Build(const wxString& label, const PinAttempts& attempts);
    void OnTextEnter(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxStaticText* m_loginText = nullptr;
    wxStaticText* m_failureText = nullptr;
    wxStaticText* m_warningText = nullptr;
    wxStaticText* m_promptText = nullptr;
    CSecureTextControl* m_pinField = nullptr;
    wxStaticBitmap* m_minIcon = nullptr;
    wxStaticText* m_minText = nullptr;
    wxStaticBitmap* m_maxIcon = nullptr;
    wxStaticText* m_maxText = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    uint32_t m_minLen;
    uint32_t m_maxLen;
    bool m_minOk = false;
    bool m_maxOk = true;

    wxDECLARE_EVENT_TABLE();
};
