// Drives the PIN entry and signature PIN dialogs as a user meets them: calls
// one of the four exports on a thread of its own, finds the dialog and its
// controls, types, clicks and reads what the dialog shows and hands back.
#pragma once

#include "Library.h"
#include "ModalCall.h"
#include "Ui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pintest {

enum class PinExport { Pin, PinEx, Legal, LegalEx };

// What the caller asks for. The flags go to the flag forms, the counters to
// the counter forms (the "Ex" exports).
struct PinRequest {
    PinExport call = PinExport::Pin;
    const char* label = "Token";
    uint32_t minLen = 0;
    uint32_t maxLen = 64;
    bool noFailures = true;
    bool finalTry = false;
    bool firstPrompt = false;
    uint32_t maxTries = 3;
    uint32_t triesLeft = 3;
    uint32_t capacity = 64;
    // The dialog's title, by which it is found.
    const wchar_t* title = L"Enter PIN";
};

// The caller's buffer is filled with this before the call.
constexpr uint8_t kUntouched = 0xEE;
constexpr wchar_t kMask = 0x25CF;

class PinSession {
public:
    explicit PinSession(const PinRequest& request);
    ~PinSession();
    PinSession(const PinSession&) = delete;
    PinSession& operator=(const PinSession&) = delete;

    bool Opened() const { return dialog != nullptr && field != nullptr; }

    void Type(const std::wstring& text) const { kvtest::TypeText(field, text); }
    void Press(UINT key, bool shift = false, bool ctrl = false) const { kvtest::PressKey(field, key, shift, ctrl); }
    // Characters the field shows; a character other than the mask fails the test.
    size_t Masks() const;
    long Caret() const;
    bool OkEnabled() const { return kvtest::IsEnabled(ok); }
    // The two rule icons (minimum, maximum): true where the tick shows.
    std::vector<bool> RuleTicks() const;

    // The export's status once the dialog has ended (the call must end in time).
    uint32_t Result();
    uint32_t ClickOk();
    uint32_t ClickCancel();
    bool StillOpen() const;

    // What the caller's buffer holds: the bytes up to its length field.
    std::vector<uint8_t> Bytes() const;
    uint32_t Length() const { return m_pin.length; }
    // Neither the bytes nor the length field were written.
    bool Untouched() const;
    // Nothing was written beyond the bytes the length field counts.
    bool TailUntouched() const;

    HWND dialog = nullptr;
    HWND field = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;

private:
    PinRequest m_request;
    PinDialogArgs m_args = {};
    PinDialogArgsEx m_argsEx = {};
    std::vector<uint8_t> m_data;
    PinBuffer m_pin = {};
    // Last: the call writes into the buffers above, so it ends before they go.
    std::unique_ptr<kvtest::ModalCall> m_call;
};

// The UTF-8 bytes of a string literal, for comparing with Bytes().
std::vector<uint8_t> Utf8(const char* text);

// "masks N, caret C" (or "selection F-T") for the field as it is now.
std::string FieldState(const PinSession& session);

// What a scenario noted step by step, and what OK handed back at its end.
struct Transcript {
    std::vector<std::string> notes;
    uint32_t status = 0;
    std::vector<uint8_t> pin;
};

// Runs a scenario whose outcome depends on the caret in a new dialog, then
// clicks OK. The field puts its caret at the end whenever it gains the focus,
// and windows of other processes on the desktop cause that at any time by
// taking the activation and giving it back: a run in which the field gained the
// focus does not count and is repeated (six runs at the most).
Transcript RunCaretScenario(const PinRequest& request,
                            const std::function<void(PinSession&, std::vector<std::string>&)>& scenario);

} // namespace pintest
