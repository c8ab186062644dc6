// Drives PIN-pad prompts as the middleware and its user meet them: shows one
// through its export, sends the reader's steps through the keyboard-input
// exports with its handle, and reads what the prompt shows: the step labels
// with their colours and fonts, the echo line, the Abort button.
#pragma once

#include "Library.h"
#include "Ui.h"

#include <string>
#include <vector>

namespace pinpadtest {

// The five show exports.
enum class Form { Verify, Modify, Legal, NoPin, LegalNoPin };

struct FormTraits {
    const char* name;
    bool verifyOnly;
    bool legalNotice;
    bool keyboardEcho;
};
FormTraits Traits(Form form);
bool (*ShowExport(Form form))(PinPadHandle*, bool);

const std::wstring kResting = L"_______________";
constexpr int kAbortId = 6228;

// How a step label is drawn.
enum class StepColour { Black, Grey, Other };

// Fonts as the window reports them.
struct FontInfo {
    int pointSize = 0;
    int weight = 0;
    int family = 0; // FF_SWISS, FF_MODERN, ...
};
FontInfo FontOf(HWND control);
// The colour the prompt gives a static text of its own when it paints it.
COLORREF TextColourOf(HWND prompt, HWND label);

// The top-level windows of this process titled like a prompt.
std::vector<HWND> PromptWindows(const std::wstring& title = L"PinPad");

class Prompt {
public:
    // Shows a prompt through the form's export; Made() tells whether one came.
    Prompt(Form form, bool abortButton, const std::wstring& title = L"PinPad");
    // Hides the prompt if the test has not.
    ~Prompt();
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;

    bool Made() const { return shown && handle && window; }

    // The reader's steps, through the exports with this prompt's handle.
    void NextPin(int times = 1) const;
    void AddChar(int times = 1) const;
    void DelChar(int times = 1) const;
    void ClearChars() const;
    void Accept() const;
    void Cancel() const;
    void Timeout() const;
    bool ShouldAbort() const;
    void Hide();

    // What the prompt shows. Step labels and the echo line are told apart by
    // their fonts (18 point and 24 point bold); the echo text as displayed.
    std::vector<HWND> StepLabels() const;
    std::vector<std::wstring> StepTexts() const;
    std::vector<StepColour> StepColours() const;
    HWND EchoLine() const;
    std::wstring Echo() const;
    HWND Abort() const { return kvtest::Control(window, kAbortId); }

    Form form;
    bool shown = false;
    PinPadHandle handle = nullptr;
    HWND window = nullptr;
    bool hidden = false;
};

// "BGG" for the colours of the step labels, for messages.
std::string Describe(const std::vector<StepColour>& colours);
std::vector<StepColour> Colours(const char* pattern);

} // namespace pinpadtest
