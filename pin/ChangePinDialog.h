// The modal dialog of the PIN change family: the code valid now (old PIN,
// transport PIN or PUK), a new PIN and its confirmation. Rule indicators follow
// every keystroke and OK is enabled only while every rule holds. Under a PIN
// policy six traffic lights and a verdict take the place of the rule rows.
#pragma once

#include "TrafficLight.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cstdint>

class CSecureTextControl;
class ByteBuffer;
struct PinPolicy;

class CChangePinDialog : public wxDialog {
public:
    // unlockWithPuk wins over transport; neither is the plain change of a PIN.
    // policy is borrowed, read only while policyMode is true, and must outlive
    // the dialog's modal run.
    CChangePinDialog(wxWindow* parent, const wxString& label, uint32_t minLen, uint32_t maxLen, bool showFailure,
                     bool finalTry, bool unlockWithPuk, bool firstPrompt, bool transport, bool policyMode,
                     PinPolicy* policy);
    ~CChangePinDialog() override;

    // The typed codes; the caller overwrites each copy with SecureWipe.
    wxString GetOldPin() const;
    wxString GetNewPin() const;

private:
    enum class Mode { Change, Transport, Unblock };
    // The traffic lights, in column order.
    enum Light { kLength, kEquality, kDistance, kDiversification, kSimilarity, kRestriction, kLightCount };
    enum class Verdict { None, Met, Missing };

    void CreateFailureTexts(bool firstPrompt, bool finalTry);
    void CreateRuleRows();
    wxFlexGridSizer* RuleGrid();
    void ShowRuleIcons();

    // The policy column (ChangePinPolicy.cpp).
    wxBoxSizer* CreatePolicyColumn();
    void EvaluatePolicy(bool ruleFlagsChanged, const wxString& newPin);
    void ShowCheck(Light light, const wxString& rule, uint32_t code, const ByteBuffer& pin);
    void ShowLight(Light light, LightState state);
    void ShowLight(Light light, LightState state, const wxString& tip);
    void ShowVerdict(bool met);

    bool RuleFlagsHold() const;
    bool Accepts() const;
    void EnableOk(bool enable);

    void OnTextEnter(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);

    Mode m_mode;
    wxStaticText* m_heading = nullptr;
    wxStaticText* m_firstLabel = nullptr;
    wxStaticText* m_newLabel = nullptr;
    wxStaticText* m_confirmLabel = nullptr;
    wxStaticText* m_failureText = nullptr;
    wxStaticText* m_warningText = nullptr;
    CSecureTextControl* m_firstField = nullptr;
    CSecureTextControl* m_newField = nullptr;
    CSecureTextControl* m_confirmField = nullptr;
    wxStaticBitmap* m_pukRuleIcon = nullptr;
    wxStaticBitmap* m_minRuleIcon = nullptr;
    wxStaticBitmap* m_maxRuleIcon = nullptr;
    wxStaticBitmap* m_equalRuleIcon = nullptr;
    wxStaticText* m_pukRuleText = nullptr;
    wxStaticText* m_minRuleText = nullptr;
    wxStaticText* m_maxRuleText = nullptr;
    wxStaticText* m_equalRuleText = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    uint32_t m_minLen;
    uint32_t m_maxLen;
    bool m_unlockWithPuk;
    bool m_firstOk;
    bool m_minOk = false;
    bool m_maxOk = true;
    bool m_equalOk = true;

    bool m_policyMode;
    PinPolicy* m_policy;
    wxStaticBitmap* m_lights[kLightCount] = {};
    LightState m_lightStates[kLightCount] = {};
    wxStaticText* m_verdict = nullptr;
    Verdict m_verdictShown = Verdict::None;
    // The rule texts of Distance, Diversification, Similarity and Restriction,
    // each followed by a blank line.
    wxString m_ruleTips[4];
    uint32_t m_lastDistanceCode = 0;
    uint32_t m_lastClassesCode = 0;
    uint32_t m_lastRestrictionCode = 0;

    wxDECLARE_EVENT_TABLE();
};
