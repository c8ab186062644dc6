// The PIN-pad prompt, driven as a middleware drives it while the user types on
// the keypad of a PIN-pad reader: a scripted sequence of the reader's reports.
#include "Demo.h"
#include "kvdlg1.h"

#include <windows.h>

#include <cstdio>

namespace {

// The reader's reports, one character each: '>' next PIN, '*' a key pressed,
// '<' a key deleted, '0' all keys cleared, 'A' accepted, 'C' cancelled,
// 'T' timed out. Between two reports the user takes a moment; a click on
// Abort ends the sequence as a middleware would, by cancelling.
void Drive(const char* name, bool (*show)(PinPadHandle*, bool), bool abortButton, const char* script)
{
    PinPadHandle prompt = nullptr;
    if (!show(&prompt, abortButton)) {
        std::printf("%s: no prompt\n", name);
        return;
    }
    std::printf("%s: shown\n", name);
    for (const char* report = script; *report; ++report) {
        Sleep(400);
        if (abortButton && DLG_PinPadKeyboardInputShouldAbort(prompt)) {
            std::printf("%s: Abort clicked, the reader is told to cancel\n", name);
            DLG_PinPadKeyboardInputCancel(prompt);
            Sleep(1000);
            break;
        }
        switch (*report) {
        case '>': DLG_PinPadKeyboardInputNextPin(prompt); break;
        case '*': DLG_PinPadKeyboardInputAddChar(prompt); break;
        case '<': DLG_PinPadKeyboardInputDelChar(prompt); break;
        case '0': DLG_PinPadKeyboardInputClearChars(prompt); break;
        case 'A': DLG_PinPadKeyboardInputAccept(prompt); break;
        case 'C': DLG_PinPadKeyboardInputCancel(prompt); break;
        case 'T': DLG_PinPadKeyboardInputTimeout(prompt); break;
        }
    }
    Sleep(1200);
    DLG_PinPadHideDialog(prompt);
    std::printf("%s: hidden\n", name);
}

void ShowVerification()
{
    Drive("DLG_PinPadShowVerificationDialog", DLG_PinPadShowVerificationDialog, true, "****<**A");
}

void ShowModification()
{
    Drive("DLG_PinPadShowModificationDialog", DLG_PinPadShowModificationDialog, true,
          "****>******<*>******A");
}

void ShowLegal()
{
    Drive("DLG_PinPadShowLegalVerificationDialog", DLG_PinPadShowLegalVerificationDialog, true, "******<*A");
}

void ShowNoPin()
{
    Drive("DLG_PinPadShowNoPinVerificationDialog", DLG_PinPadShowNoPinVerificationDialog, false, "****A");
}

void ShowLegalNoPin()
{
    Drive("DLG_PinPadShowLegalNoPinVerificationDialog", DLG_PinPadShowLegalNoPinVerificationDialog, true,
          "******A");
}

// The reader gives up waiting for the keys.
void ShowTimeout()
{
    Drive("DLG_PinPadShowVerificationDialog", DLG_PinPadShowVerificationDialog, false, "**T");
}

const DemoRegistration kVerify{
    {L"pinpad", L"PIN-pad prompt for a verification: stars, a delete, accepted (Abort ends it)", ShowVerification}};
const DemoRegistration kModify{{L"pinpadchange",
                                L"PIN-pad prompt for a PIN change through its three steps (Abort ends it)",
                                ShowModification}};
const DemoRegistration kLegal{
    {L"pinpadlegal", L"PIN-pad prompt for a legally binding signature, with the picture", ShowLegal}};
const DemoRegistration kNoPin{
    {L"pinpadnopin", L"PIN-pad prompt for a verification without the echo line, no Abort", ShowNoPin}};
const DemoRegistration kLegalNoPin{{L"pinpadlegalnopin",
                                    L"PIN-pad prompt for a signature without the echo line", ShowLegalNoPin}};
const DemoRegistration kTimeout{
    {L"pinpadtimeout", L"PIN-pad prompt whose reader times out, no Abort", ShowTimeout}};

} // namespace
