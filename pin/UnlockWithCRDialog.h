// The modal dialog of an off-line unblock by challenge and response: the
// token's label, the challenge in hexadecimal and the token's serial number,
// each in groups of four characters; the response, typed in hexadecimal; and
// the new PIN, typed twice, with its rules. OK is enabled only while the
// response has the expected number of bytes and the new PIN meets its rules.
#pragma once

#include "ByteBuffer.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <cstdint>

class CSecureTextControl;

class CUnlockWithCRDialog : public wxDialog {
public:
    // The caller's texts are UTF-8; null pointers read as empty (a null
    // challenge whatever its length). The pointers are used only here.
    CUnlockWithCRDialog(wxWindow* parent, const char* label, const char* serial, const uint8_t* challenge,
                        uint32_t challengeLength, uint32_t responseLength, uint32_t minPinLength,
                        uint32_t maxPinLength);
    ~CUnlockWithCRDialog() override;

    // The response field's text: hexadecimal digits and blanks. The caller
    // overwrites the copy with SecureWipe.
    wxString GetResponse() const;
    // The typed new PIN; the caller overwrites the copy with SecureWipe.
    wxString GetNewPin() const;

    // The bytes a response text stands for: its complete pairs of digits,
    // blanks skipped. The buffer overwrites them when it lets go of them.
    static ByteBuffer ResponseBytes(const wxString& response);

private:
    void FilterResponse();
    void OnTextEnter(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);

    wxTextCtrl* m_responseField = nullptr;
    CSecureTextControl* m_newField = nullptr;
    CSecureTextControl* m_confirmField = nullptr;
    wxButton* m_okButton = nullptr;
    wxStaticBitmap* m_responseRuleIcon = nullptr;
    wxStaticBitmap* m_minRuleIcon = nullptr;
    wxStaticBitmap* m_maxRuleIcon = nullptr;
    wxStaticBitmap* m_equalRuleIcon = nullptr;
    wxString m_lastResponse;
    wxString m_lastNewPin;
    wxString m_lastConfirmPin;
    bool m_responseOk = false;
    bool m_minOk = false;
    bool m_equalOk = false;
    bool m_ready = false;
    // Set while the rules are evaluated: the fields' own changes made then
    // (an undone change) raise text events that must not start another round.
    bool m_evaluating = false;
    const char* m_label;
    const char* m_serial;
    const uint8_t* m_challenge;
    uint32_t m_challengeLength;
    uint32_t m_responseLength;
    uint32_t m_minPinLength;
    uint32_t m_maxPinLength;

    wxDECLARE_EVENT_TABLE();
};
