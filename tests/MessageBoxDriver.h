// Driving the library's message boxes from a test: what a box shows, and the
// ways a user ends it.
#pragma once

#include "Ui.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvtest {

constexpr int kYesOrOk = 5100;
constexpr int kNo = 5101;

// What the user sees of a box.
struct ShownBox {
    HWND window = nullptr;
    std::wstring title;
    std::wstring message; // as displayed: "&&" shows one '&', a lone '&' shows nothing
    std::vector<std::wstring> buttons; // labels, in order
    HWND yesOrOk = nullptr;            // the 5100 button
    HWND no = nullptr;                 // the 5101 button
    Picture icon;
    size_t texts = 0; // static texts besides the icon
};

// Waits for a box with this title and reads it; window stays null (and the test
// fails) when none comes.
ShownBox WaitForBox(const std::wstring& title, int milliseconds = kWaitMs);
ShownBox ReadBox(HWND window);

// What Windows displays for a control text with mnemonic markup.
std::wstring Displayed(const std::wstring& native);

// A screenshot of the box once it has painted itself.
void Photograph(const ShownBox& box, const std::string& name);

enum class Ending { Yes, No, Ok, Escape, Enter, CloseBox };
const char* Name(Ending ending);
// Ends the box the way a user would; clicks only buttons the box has. Escape
// is real keyboard input (LOCKS input).
void EndBox(const ShownBox& box, Ending ending);

// Calls an export that shows a box, waits for the box with this title, hands it
// to the check, ends it and returns what the export returned (0xDEAD when no
// box came). Fails the test when the box outlives the call.
uint32_t RunBox(const std::function<uint32_t()>& call, const std::wstring& title, Ending ending,
                const std::function<void(const ShownBox&)>& check = nullptr);

} // namespace kvtest
