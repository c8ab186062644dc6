// The PIN-pad prompt, driven as a middleware drives it while the user types on
// the keypad of a PIN-pad reader: a scripted sequence of the reader's reports.
#include "Demo.h"
#include "kvdlg1.h"

#include <windows.h>

#include <cstdio>

namespace {

// A prompt and what its reader reports, one character each: '>' next PIN,
// '*' a key pressed, '<' a key deleted, '0' all keys cleared, 'A' accepted,
// 'C' cancelled, 'T' timed out.
struct PromptDemo {
    const wchar_t* name;
    const wchar_t* what;
    const char* call;
    bool (*show)(PinPadHandle*, bool);
    bool abortButton;
    const char* script;
};

// Between two reports the user takes a moment; a click on Abort ends the
// sequence as a middleware would, by cancelling.
void Drive(const PromptDemo& demo)
{
    PinPadHandle prompt = nullptr;
    if (!demo.show(&prompt, demo.abortButton)) {
        std::printf("%s: no prompt\n", demo.call);
        return;
    }
    std::printf("%s: shown\n", demo.call);
    for (const char* report = demo.script; *report; ++report) {
        Sleep(400);
        if (demo.abortButton && DLG_PinPadKeyboardInputShouldAbort(prompt)) {
            std::printf("%s: Abort clicked, the reader is told to cancel\n", demo.call);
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
    std::printf("%s: hidden\n", demo.call);
}

const PromptDemo kPromptDemos[] = {
    {L"pinpad", L"PIN-pad prompt for a verification: stars, a delete, accepted (Abort ends it)",
     "DLG_PinPadShowVerificationDialog", DLG_PinPadShowVerificationDialog, true, "****<**A"},
    {L"pinpadchange", L"PIN-pad prompt for a PIN change through its three steps (Abort ends it)",
     "DLG_PinPadShowModificationDialog", DLG_PinPadShowModificationDialog, true, "****>******<*>******A"},
    {L"pinpadlegal", L"PIN-pad prompt for a legally binding signature, with the picture",
     "DLG_PinPadShowLegalVerificationDialog", DLG_PinPadShowLegalVerificationDialog, true, "******<*A"},
    {L"pinpadnopin", L"PIN-pad prompt for a verification without the echo line, no Abort",
     "DLG_PinPadShowNoPinVerificationDialog", DLG_PinPadShowNoPinVerificationDialog, false, "****A"},
    {L"pinpadlegalnopin", L"PIN-pad prompt for a signature without the echo line",
     "DLG_PinPadShowLegalNoPinVerificationDialog", DLG_PinPadShowLegalNoPinVerificationDialog, true, "******A"},
    {L"pinpadtimeout", L"PIN-pad prompt whose reader gives up waiting for the keys, no Abort",
     "DLG_PinPadShowVerificationDialog", DLG_PinPadShowVerificationDialog, false, "**T"},
};

const bool kRegistered = [] {
    for (const PromptDemo& demo : kPromptDemos)
        Demos().push_back({demo.name, demo.what, [&demo] { Drive(demo); }});
    return true;
}();

} // namespace
