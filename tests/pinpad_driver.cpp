/*
 * Plays both sides of a PIN-pad prompt: the reader's steps go to the library with the handle, and
 * what the prompt shows is read from its window with messages. The constructor obtains both, so it
 * has to succeed before the other methods are of use. Step labels and the echo line are found by
 * their fonts, which makes FontOf the base of the text, colour and echo readers. Hiding ends a
 * prompt, and the destructor does it when Hide was not called.
 */
#include "pinpad_driver.h"

#include "MessageBoxDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;

namespace pinpadtest {

// After the name, the values mean a single step, a legal notice and an echo line. LegalNoPin thus
// has one step and the notice but no echo line. The final return covers a value outside the enum.
FormTraits Traits(Form form)
{
    switch (form) {
    case Form::Verify: return {"verification", true, false, true};
    case Form::Modify: return {"modification", false, false, true};
    case Form::Legal: return {"legal verification", true, true, true};
    case Form::NoPin: return {"verification without echo", true, false, false};
    case Form::LegalNoPin: return {"legal verification without echo", true, true, false};
    }
    return {"?", true, false, false};
}

// Returns a pointer to the export itself. All five share one signature, so callers can choose the
// form at run time.
bool (*ShowExport(Form form))(PinPadHandle*, bool)
{
    switch (form) {
    case Form::Verify: return KV(DLG_PinPadShowVerificationDialog);
    case Form::Modify: return KV(DLG_PinPadShowModificationDialog);
    case Form::Legal: return KV(DLG_PinPadShowLegalVerificationDialog);
    case Form::NoPin: return KV(DLG_PinPadShowNoPinVerificationDialog);
    case Form::LegalNoPin: return KV(DLG_PinPadShowLegalNoPinVerificationDialog);
    }
    return nullptr;
}

FontInfo FontOf(HWND control)
{
    FontInfo info;
    DWORD_PTR font = 0;
    LOGFONTW logical = {};
    // The time limit keeps a hung window from blocking the test. On failure, or when the control
    // reports no font, the zeros in info match neither the step labels nor the echo line.
    if (!SendMessageTimeoutW(control, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 5000, &font) || !font ||
        !GetObjectW(reinterpret_cast<HFONT>(font), sizeof logical, &logical))
        return info;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative height is the character height in pixels, so its sign is dropped before the
    // conversion to points. At 96 dpi, 24 pixels give 24 * 72 / 96 = 18 points and 32 pixels give
    // 24.
    info.pointSize = MulDiv(logical.lfHeight < 0 ? -logical.lfHeight : logical.lfHeight, 72, dpi);
    info.weight = logical.lfWeight;
    // The upper four bits hold the font family; the pitch in the lower bits is masked out so that
    // the value compares equal to FF_SWISS or FF_MODERN.
    info.family = logical.lfPitchAndFamily & 0xF0;
    return info;
}

COLORREF TextColourOf(HWND prompt, HWND label)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A new device context draws text in black. Starting from an unusual colour makes a prompt
    // that sets none come out as Other instead of Black.
    SetTextColor(dc, RGB(1, 2, 3));
    DWORD_PTR brush = 0;
    // This is the message a static control sends its parent before painting. The parent answers by
    // setting the colour in the device context, so nothing has to be drawn.
    SendMessageTimeoutW(prompt, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label),
                        SMTO_ABORTIFHUNG, 5000, &brush);
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

std::vector<HWND> PromptWindows(const std::wstring& title)
{
    std::vector<HWND> found;
    for (HWND window : TopWindows()) {
        wchar_t text[256] = {};
        // Reads the stored title without sending a message, so a window whose thread is busy
        // cannot hold up the search.
        InternalGetWindowText(window, text, 256);
        if (title == text)
            found.push_back(window);
    }
    return found;
}

Prompt::Prompt(Form form, bool abortButton, const std::wstring& title) : form(form)
{
    // Taken before the export is called, so that a prompt already up under the same title is not
    // mistaken for the new one.
    const std::vector<HWND> before = PromptWindows(title);
    // A recognisable non-null value, so a test can tell whether the export wrote the handle.
    // Made() alone would accept it unchanged.
    handle = reinterpret_cast<PinPadHandle>(0x5A5A);
    shown = ShowExport(form)(&handle, abortButton);
    if (!shown)
        return;
    // Shown when the call returns; waited for all the same.
    WaitUntil(
        [&] {
            for (HWND candidate : PromptWindows(title))
                if (std::find(before.begin(), before.end(), candidate) == before.end())
                    window = candidate;
            return window != nullptr;
        },
        kWaitMs, "the new prompt");
}

Prompt::~Prompt()
{
    if (shown && !hidden)
        KV(DLG_PinPadHideDialog)(handle);
}

void Prompt::NextPin(int times) const
{
    for (int i = 0; i < times; ++i)
        KV(DLG_PinPadKeyboardInputNextPin)(handle);
}

void Prompt::AddChar(int times) const
{
    for (int i = 0; i < times; ++i)
        KV(DLG_PinPadKeyboardInputAddChar)(handle);
}

void Prompt::DelChar(int times) const
{
    for (int i = 0; i < times; ++i)
        KV(DLG_PinPadKeyboardInputDelChar)(handle);
}

void Prompt::ClearChars() const
{
    KV(DLG_PinPadKeyboardInputClearChars)(handle);
}

void Prompt::Accept() const
{
    KV(DLG_PinPadKeyboardInputAccept)(handle);
}

void Prompt::Cancel() const
{
    KV(DLG_PinPadKeyboardInputCancel)(handle);
}

void Prompt::Timeout() const
{
    KV(DLG_PinPadKeyboardInputTimeout)(handle);
}

bool Prompt::ShouldAbort() const
{
    return KV(DLG_PinPadKeyboardInputShouldAbort)(handle);
}

void Prompt::Hide()
{
    // The handle and window members keep their values, so a test can still ask whether the window
    // exists or reuse the dead handle.
    KV(DLG_PinPadHideDialog)(handle);
    hidden = true;
}

std::vector<HWND> Prompt::StepLabels() const
{
    std::vector<HWND> labels;
    for (HWND child : ChildrenOfClass(window, L"Static")) {
        const FontInfo font = FontOf(child);
        if (font.pointSize == 18 && font.weight == FW_BOLD)
            labels.push_back(child);
    }
    return labels;
}

std::vector<std::wstring> Prompt::StepTexts() const
{
    std::vector<std::wstring> texts;
    for (HWND label : StepLabels())
        texts.push_back(Displayed(Text(label)));
    return texts;
}

std::vector<StepColour> Prompt::StepColours() const
{
    std::vector<StepColour> colours;
    // Colours come in the order of StepLabels, so each position matches the same position in
    // StepTexts.
    for (HWND label : StepLabels()) {
        const COLORREF colour = TextColourOf(window, label);
        colours.push_back(colour == RGB(0, 0, 0)         ? StepColour::Black
                          : colour == RGB(143, 143, 143) ? StepColour::Grey
                                                         : StepColour::Other);
    }
    return colours;
}

HWND Prompt::EchoLine() const
{
    HWND line = nullptr;
    for (HWND child : ChildrenOfClass(window, L"Static")) {
        const FontInfo font = FontOf(child);
        // Only the size is tested, which leaves weight and family for the tests to check. A second
        // match is reported as a failure, and the later one is returned.
        if (font.pointSize == 24) {
            EXPECT_EQ(line, nullptr) << "two echo lines";
            line = child;
        }
    }
    return line;
}

std::wstring Prompt::Echo() const
{
    HWND line = EchoLine();
    // Without an echo line the result is empty, which differs from the resting line of 15
    // underscores.
    return line ? Displayed(Text(line)) : std::wstring();
}

std::string Describe(const std::vector<StepColour>& colours)
{
    // Describe and Colours use the same letters. Other becomes a question mark, and any letter but
    // B or G is read back as Other.
    std::string text;
    for (StepColour colour : colours)
        text += colour == StepColour::Black ? 'B' : colour == StepColour::Grey ? 'G' : '?';
    return text;
}

std::vector<StepColour> Colours(const char* pattern)
{
    std::vector<StepColour> colours;
    for (const char* c = pattern; *c; ++c)
        colours.push_back(*c == 'B' ? StepColour::Black : *c == 'G' ? StepColour::Grey : StepColour::Other);
    return colours;
}

} // namespace pinpadtest
