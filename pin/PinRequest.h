// What the PIN entry and signature PIN launchers share: the caller's label,
// the modal run, handing the confirmed PIN to the caller's buffer, and the
// launcher itself for a dialog class.
#pragma once

#ifndef KVDLG1_BUILDING
#define KVDLG1_BUILDING
#endif
#include "kvdlg1.h"

#include "DesktopSwitch.h"
#include "Message.h"
#include "MessageIds.h"
#include "ParentWindow.h"
#include "PinText.h"

#include <wx/string.h>

#include <memory>

// The caller's UTF-8 label; a null pointer reads as an empty label.
wxString CallerLabel(const char* utf8);

// Called after OK: the PIN's UTF-8 bytes go to the caller's buffer, their count
// to its length, when they fit; otherwise the result becomes "too long" and the
// buffer is not touched. A PIN without a UTF-8 form is never handed back: the
// result becomes "cancelled".
void HandOverPin(const wxString& pin, PinReply* reply);

// Runs the dialog modally, stores its result in the reply and hands over the
// PIN after OK. The dialog is deleted before this returns, so that it is gone
// while the desktop switch of the launcher is still in place.
template <typename Dialog>
void RunPinDialog(std::unique_ptr<Dialog> dialog, PinReply* reply)
{
    reply->result = static_cast<uint32_t>(dialog->ShowModal());
    if (reply->result == kResultOk) {
        wxString pin = dialog->GetPin();
        CWipeOnExit wipe(pin);
        HandOverPin(pin, reply);
    }
    dialog.reset();
}

// A launcher of one dialog class in its two forms: the flag form for flagsId
// (a PinDialogArgs), the counter form for countersId (a PinDialogArgsEx). The
// dialog runs on the input desktop with the global parent window as parent.
template <typename Dialog>
bool HandlePinRequest(CMessage* message, uint32_t flagsId, uint32_t countersId)
{
    const uint32_t id = message->GetId();
    if (id != flagsId && id != countersId)
        return false;
    const void* args = reinterpret_cast<const void*>(message->GetParam());
    auto* reply = static_cast<PinReply*>(message->GetReply());
    if (!args || !reply || !reply->pin)
        return true;

    CDesktopSwitch desktop("winsta0", nullptr);
    std::unique_ptr<Dialog> dialog;
    if (id == flagsId) {
        const auto* flags = static_cast<const PinDialogArgs*>(args);
        dialog.reset(new Dialog(g_parentWindow, CallerLabel(flags->label), flags->minLen, flags->maxLen,
                                flags->noFailures != 0, flags->finalTry != 0, flags->firstPrompt != 0));
    } else {
        const auto* counters = static_cast<const PinDialogArgsEx*>(args);
        dialog.reset(new Dialog(g_parentWindow, CallerLabel(counters->label), counters->minLen, counters->maxLen,
                                counters->maxTries, counters->triesLeft, counters->firstPrompt != 0));
    }
    RunPinDialog(std::move(dialog), reply);
    return true;
}
