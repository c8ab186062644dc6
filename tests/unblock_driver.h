// Drives the two unblock dialogs as a user meets them: calls the export on a
// thread of its own, finds the dialog and its controls, types, clicks and
// reads what the dialog shows and what the export hands back.
#pragma once

#include "Library.h"
#include "ModalCall.h"
#include "Ui.h"

#include <memory>
#include <string>
#include <vector>

namespace unblocktest {

// The caller's buffers are filled with this before a call.
constexpr uint8_t kUntouched = 0xEE;

// ---- DLG_ShowUnblockThroughCR ----------------------------------------------------

struct CrRequest {
    const char* label = "Token";
    const char* serial = "12345678";
    std::vector<uint8_t> challenge = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    // The challenge pointer is null (the length stays the vector's, or lengthOverride).
    bool nullChallenge = false;
    // Used as challengeLength when not 0xFFFFFFFF.
    uint32_t lengthOverride = 0xFFFFFFFF;
    uint32_t responseLength = 8;
    uint32_t minPinLength = 4;
    uint32_t maxPinLength = 8;
    uint32_t responseCapacity = 8;
    uint32_t pinCapacity = 8;
    // The dialog's title, by which it is found.
    const wchar_t* title = L"Unlock PIN";
};

class CrSession {
public:
    explicit CrSession(const CrRequest& request);
    ~CrSession();
    CrSession(const CrSession&) = delete;
    CrSession& operator=(const CrSession&) = delete;

    bool Opened() const { return dialog && response && newPin && confirm && ok && cancel; }

    // The dialog's own static texts (not the panels' lines), in creation order,
    // as displayed ("&&" shows one '&').
    std::vector<std::wstring> Texts() const;
    // The lines of the challenge panel and of the serial-number panel.
    std::vector<std::wstring> ChallengeLines() const;
    std::vector<std::wstring> SerialLines() const;
    // The four rule icons (response length, minimum, maximum, equality): true
    // where the tick shows.
    std::vector<bool> RuleTicks() const;
    bool OkEnabled() const { return kvtest::IsEnabled(ok); }

    // Characters a PIN field shows; a character other than the mask fails the test.
    size_t Masks(HWND field) const;
    std::wstring ResponseText() const { return kvtest::NativeText(response); }

    uint32_t Result();
    uint32_t ClickOk();
    uint32_t ClickCancel();
    bool StillOpen() const;

    // What the caller's buffers hold: the bytes up to their length fields.
    std::vector<uint8_t> ResponseBytes() const;
    std::vector<uint8_t> PinBytes() const;
    uint32_t ResponseLength() const { return m_out.responseLength; }
    uint32_t PinLength() const { return m_out.newPinLength; }
    // Neither buffer nor length field was written.
    bool Untouched() const;
    // Nothing was written beyond the bytes the length fields count.
    bool TailsUntouched() const;

    HWND dialog = nullptr;
    HWND response = nullptr;
    HWND newPin = nullptr;
    HWND confirm = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;

private:
    std::vector<std::wstring> PanelLines(size_t index) const;

    CrRequest m_request;
    CRUnblockArgs m_args = {};
    std::vector<uint8_t> m_responseData;
    std::vector<uint8_t> m_pinData;
    CRUnblockOutput m_out = {};
    // Last: the call writes into the buffers above, so it ends before they go.
    std::unique_ptr<kvtest::ModalCall> m_call;
};

// ---- DLG_ShowSelectUnblockMethod --------------------------------------------------

class MethodSession {
public:
    // codes: null with a count reads as no codes.
    MethodSession(bool crOnly, const uint32_t* codes, uint32_t count, const wchar_t* title = L"Unlock PIN");
    ~MethodSession();
    MethodSession(const MethodSession&) = delete;
    MethodSession& operator=(const MethodSession&) = delete;

    bool Opened() const { return dialog && puk && offline && combo && ok && cancel; }

    bool Visible(HWND control) const { return IsWindowVisible(control) != FALSE; }
    bool Checked(HWND radio) const;
    // The hint's lines, and whether all of them are enabled / all disabled.
    std::vector<std::wstring> HintLines() const;
    bool HintEnabled() const;
    bool HintDisabled() const;
    // Entries of the combo box and its selection (-1: none).
    std::vector<std::wstring> Entries() const;
    int Selection() const;
    // Moves the selection by this many entries with the arrow keys, as the user does.
    void Step(int entries) const;
    // Whether the separating line is there and shown.
    bool LineShown() const;

    uint32_t Result();
    uint32_t method = 0x5A5A5A5A;
    uint32_t algorithmIndex = 0x5A5A5A5A;

    HWND dialog = nullptr;
    HWND puk = nullptr;
    HWND offline = nullptr;
    HWND combo = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;

private:
    std::unique_ptr<kvtest::ModalCall> m_call;
};

// ---- both ------------------------------------------------------------------------

// How often the library has sounded the bell since the process started (its
// calls of MessageBeep are counted instead of sounded).
unsigned Beeps();

// Lines of a text panel: the texts of the static controls that are children of
// one child window of the dialog, for each such window in creation order.
std::vector<std::vector<std::wstring>> Panels(HWND dialog);

} // namespace unblocktest
