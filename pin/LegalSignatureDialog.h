// The modal dialog that asks for the PIN of a legally binding digital
// signature: the signature picture and warning, the login line, the failure
// and warning lines after failed attempts, the masked PIN field and its two
// length rules. The field never keeps more bytes than the maximum, so the
// minimum alone decides whether &Sign is enabled.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>

#include <cstdint>

class CSecureTextControl;
struct PinAttempts;

class CLegalSignatureDialog : public wxDialog {
public:
    // The flag form (request 0x1701).
    CLegalSignatureDialog(wxWindow* parent, wxString label, uint32_t minLen, uint32_t maxLen, bool noFailures,
                          bool finalTry, bool firstPrompt);
    // The counter form (request 0x1702).
    CLegalSignatureDialog(wxWindow* parent, wxString label, uint32_t minLen, uint32_t maxLen, uint32_t maxTries,
                          uint32_t triesLeft, bool firstPrompt);
    ~CLegalSignatureDialog() override;

    // The typed PIN; the caller overwrites the copy with SecureWipe.
    wxString GetPin() const;

private:
    CLegalSignatureDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen,
                          const PinAttempts& attempts, bool measureField);
    void Build(const wxString& label, const PinAttempts& attempts, bool measureField);
    void OnTextEnter(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);

    CSecureTextControl* m_pinField = nullptr;
    wxStaticBitmap* m_minIcon = nullptr;
    wxStaticBitmap* m_maxIcon = nullptr;
    wxButton* m_signButton = nullptr;
    uint32_t m_minLen;
    uint32_t m_maxLen;
    bool m_minOk = false;
    wxString m_lastText;

    wxDECLARE_EVENT_TABLE();
};
