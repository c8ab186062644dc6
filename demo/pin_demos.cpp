// The PIN entry and signature PIN dialogs.
#include "Demo.h"
#include "kvdlg1.h"

#include <cstdio>

namespace {

// The PIN buffer comes by reference and its length is read in the body, after the dialog call
// among the arguments has finished. Only the length is printed, never the PIN itself.
void Report(const char* what, uint32_t status, const PinBuffer& pin)
{
    if (status == KVDLG1_OK)
        std::printf("%s: 0x%08X, PIN of %u bytes\n", what, status, pin.length);
    else
        std::printf("%s: 0x%08X\n", what, status);
}

// Flag form: a first failure reported, so the warning lines show.
void ShowPin()
{
    uint8_t bytes[32];
    PinBuffer pin = {bytes, sizeof bytes};
    // In Windows static text a single ampersand marks a shortcut letter unless prefixes are turned
    // off, so this name shows whether the dialog displays it literally.
    PinDialogArgs args = {"Demo Token & Co", 4, 8, 0, 0, 1};
    Report("DLG_ShowPinDialog", DLG_ShowPinDialog(&args, &pin), pin);
}

// Counter form: 3 tries of 5 left.
void ShowPinEx()
{
    uint8_t bytes[32];
    PinBuffer pin = {bytes, sizeof bytes};
    // The last two numbers are the total and then the tries left: 5, 3 means three of five.
    PinDialogArgsEx args = {"Demo Token", 4, 8, 0, 5, 3};
    Report("DLG_ShowPinDialogEx", DLG_ShowPinDialogEx(&args, &pin), pin);
}

// No failure so far.
void ShowLegal()
{
    uint8_t bytes[32];
    PinBuffer pin = {bytes, sizeof bytes};
    PinDialogArgs args = {"Signature Card", 6, 8, 1, 0, 0};
    Report("DLG_ShowLegalPinDialog", DLG_ShowLegalPinDialog(&args, &pin), pin);
}

// The last try.
void ShowLegalEx()
{
    uint8_t bytes[32];
    PinBuffer pin = {bytes, sizeof bytes};
    // Same order as in ShowPinEx: 3, 1 is one try left of three. The registration texts below
    // repeat such numbers and must change with them.
    PinDialogArgsEx args = {"Signature Card", 6, 8, 1, 3, 1};
    Report("DLG_ShowLegalPinDialogEx", DLG_ShowLegalPinDialogEx(&args, &pin), pin);
}

const DemoRegistration kPin{{L"pin", L"asks for a token's PIN (flag form, after a failure)", ShowPin}};
const DemoRegistration kPinEx{{L"pinex", L"asks for a token's PIN (counter form, 3 tries of 5 left)", ShowPinEx}};
const DemoRegistration kLegal{{L"legal", L"asks for a signature PIN (flag form)", ShowLegal}};
const DemoRegistration kLegalEx{{L"legalex", L"asks for a signature PIN (counter form, last try)", ShowLegalEx}};

} // namespace
