// Drives the PIN change dialog as a user meets it: calls one of the four
// exports on a thread of its own, finds the dialog, its three fields, its rule
// icons or traffic lights, types, clicks and reads what the dialog shows and
// what the export hands back.
#pragma once

#include "Async.h"
#include "ModalCall.h"
#include "Library.h"
#include "ToolTips.h"
#include "Ui.h"

#include <memory>
#include <string>
#include <vector>

namespace changepintest {

enum class ChangeExport { Change, Transport, Unblock, Policed };

struct ChangeRequest {
    ChangeExport call = ChangeExport::Change;
    const char* label = "Token";
    uint32_t minLen = 0;
    uint32_t maxLen = 0;
    bool noFailures = true;
    bool finalTry = false;
    bool firstPrompt = false;
    uint8_t policyMode = 0;
    const PinPolicySource* policy = nullptr;
    uint32_t oldCapacity = 16;
    uint32_t newCapacity = 16;
    // The dialog's title, by which it is found; null: the English title.
    const wchar_t* title = nullptr;
};

// The dialog's title for an export.
std::wstring TitleOf(ChangeExport call);

// The caller's buffers are filled with this before the call.
constexpr uint8_t kUntouched = 0xEE;

enum Field { kFirst, kNew, kConfirm };

enum class Light { Off, Green, Yellow, Red, Unknown };

class ChangeSession {
public:
    explicit ChangeSession(const ChangeRequest& request);
    ~ChangeSession();
    ChangeSession(const ChangeSession&) = delete;
    ChangeSession& operator=(const ChangeSession&) = delete;

    bool Opened() const { return dialog != nullptr && fields.size() == 3; }

    void Type(Field field, const std::wstring& text) const { kvtest::TypeText(fields[field], text); }
    void Press(Field field, UINT key) const { kvtest::PressKey(fields[field], key); }
    // Deletes everything typed into the field, from its end.
    void Clear(Field field) const;
    // Mask characters the field shows.
    size_t Masks(Field field) const;
    bool OkEnabled() const { return kvtest::IsEnabled(ok); }
    // The rule icons (16x16) in creation order: true where the tick shows.
    std::vector<bool> RuleTicks() const;
    // The traffic lights (32x32) in column order.
    std::vector<Light> Lights() const;
    HWND LightWindow(size_t index) const;
    // The tooltip text of a light, as the thread's tooltip control holds it;
    // "(none)" when no tooltip control of the thread knows the light.
    std::wstring ToolTip(size_t index) const;
    // The verdict below the lights (the last static text).
    std::wstring Verdict() const;
    HWND VerdictWindow() const;

    // The export's status once the dialog has ended (the call must end in time).
    uint32_t Result() { return m_call->Result(); }
    uint32_t ClickOk() { return m_call->Click(5100); }
    uint32_t ClickCancel() { return m_call->Click(5101); }
    bool StillOpen() const { return m_call->StillOpen(); }

    // What the caller's buffers hold: the bytes up to their length fields.
    std::vector<uint8_t> OldBytes() const;
    std::vector<uint8_t> NewBytes() const;
    uint32_t OldLength() const { return m_out.oldPinLength; }
    uint32_t NewLength() const { return m_out.newPinLength; }
    // Neither buffer nor length was written.
    bool Untouched() const;
    // Nothing was written beyond the bytes the length fields count.
    bool TailsUntouched() const;

    HWND dialog = nullptr;
    std::vector<HWND> fields;
    HWND ok = nullptr;
    HWND cancel = nullptr;

private:
    ChangeRequest m_request;
    ChangePinArgs m_args = {};
    std::vector<char> m_old;
    std::vector<char> m_new;
    ChangePinOutput m_out = {};
    // Last: the call writes into the buffers above, so it ends before they go.
    std::unique_ptr<kvtest::ModalCall> m_call;
};

// A caller's policy, version 3 unless changed; all checks off. The helpers
// switch a check on with the parameters the tests expect.
struct Policy {
    Policy()
    {
        record.characterSet = &set;
        source = {3, &record};
    }
    Policy(const Policy&) = delete;
    Policy& operator=(const Policy&) = delete;

    // Distance 1, case ignored, only a constant-step sequence fails.
    void Distance()
    {
        record.checks |= 1;
        record.distance = 1;
        record.distanceSequenceMode = 1;
    }
    // At least 6 bytes of 2 of the classes lower case, upper case and digits.
    void Classes()
    {
        record.checks |= 2;
        record.minClasses = 2;
        record.minMembers = 1;
        record.minLength = 6;
        record.classMask = 1 | 2 | 4;
    }
    // Medium tolerance.
    void History(uint8_t size)
    {
        record.checks |= 4;
        record.historySize = size;
        record.similarityThreshold = 6;
    }
    // The bytes of the restriction rule (the rule itself stays as it is).
    void Characters(const char* listed)
    {
        characters = listed;
        set = {static_cast<uint32_t>(characters.size()), reinterpret_cast<const uint8_t*>(characters.data())};
    }

    std::string characters;
    PinCharacterSet set = {0, nullptr};
    PinPolicyRecord record = {};
    PinPolicySource source = {};
};

// The rule text of Policy::Distance, as its light's tooltip shows it.
extern const std::wstring kDistanceRule;

// The policed change of the policy, with policy mode on.
ChangeRequest Policed(const PinPolicySource* source, uint32_t minLen = 4, uint32_t maxLen = 8);

// The colours a control paints when it is asked to draw itself into a bitmap
// (its own painting, not the screen).
std::vector<COLORREF> PaintedColours(HWND control);
bool Paints(HWND control, COLORREF colour);

// The UTF-8 bytes of a string literal.
std::vector<uint8_t> Utf8(const char* text);

const char* Name(Light light);

} // namespace changepintest
