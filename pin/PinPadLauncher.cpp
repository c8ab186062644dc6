// The launcher of the PIN-pad requests (the DLG_PinPad... exports). A show
// request makes a prompt and hands the caller a handle for it; every later
// request names the prompt by that handle. The prompt runs without a modal
// loop and without a desktop switch, on whatever desktop the GUI thread is.
//
// Handles are numbers of this process's own, never used twice, so a handle
// of a prompt that is gone (hidden, or gone with its service) can never
// name a later prompt. A request with a handle that names no live prompt does
// nothing.
#ifndef KVDLG1_BUILDING
#define KVDLG1_BUILDING
#endif
#include "kvdlg1.h"

#include "Launchers.h"
#include "MessageIds.h"
#include "ModelessWindows.h"
#include "PinPadDialog.h"

#include <map>

namespace {

// The live prompts by handle. GUI thread only.
std::map<uintptr_t, CPinPadDialog*> g_prompts;
uintptr_t g_lastHandle = 0;

CPinPadDialog* FindPrompt(uint64_t param)
{
    const auto found = g_prompts.find(static_cast<uintptr_t>(param));
    return found == g_prompts.end() ? nullptr : found->second;
}

// The show requests and the forms of prompt they make.
struct PromptForm {
    uint32_t id;
    bool verifyOnly;
    bool legalNotice;
    bool keyboardEcho;
};
const PromptForm kForms[] = {
    {kMsgPinPadVerify, true, false, true},     {kMsgPinPadModify, false, false, true},
    {kMsgPinPadLegalVerify, true, true, true}, {kMsgPinPadNoPinVerify, true, false, false},
    {kMsgPinPadLegalNoPinVerify, true, true, false},
};

// The reader's steps; each is followed by an immediate repaint.
struct ReaderStep {
    uint32_t id;
    void (CPinPadDialog::*step)();
};
const ReaderStep kSteps[] = {
    {kMsgPinPadNextPin, &CPinPadDialog::NextPin},   {kMsgPinPadCancel, &CPinPadDialog::Cancel},
    {kMsgPinPadTimeout, &CPinPadDialog::Timeout},   {kMsgPinPadAccept, &CPinPadDialog::Accept},
    {kMsgPinPadAddChar, &CPinPadDialog::AddChar},   {kMsgPinPadDelChar, &CPinPadDialog::DelChar},
    {kMsgPinPadClearChars, &CPinPadDialog::ClearChars},
};

// The caller's slot receives the handle; a null slot makes nothing.
void ShowPrompt(CMessage* message, const PromptForm& form)
{
    auto* slot = static_cast<PinPadHandle*>(message->GetReply());
    if (!slot)
        return;
    auto* dialog = new CPinPadDialog(message->GetParam() != 0, form.verifyOnly, form.legalNotice, form.keyboardEcho);
    const uintptr_t handle = ++g_lastHandle;
    g_prompts[handle] = dialog;
    *slot = reinterpret_cast<PinPadHandle>(handle);
    dialog->ShowWithoutActivating();
}

void HidePrompt(uint64_t param)
{
    CPinPadDialog* dialog = FindPrompt(param);
    if (!dialog)
        return;
    g_prompts.erase(static_cast<uintptr_t>(param));
    dialog->Show(false);
    dialog->Destroy();
    // Deleted at once: the destructor also takes it off the toolkit's list of
    // windows to delete later, which the request loop never works through.
    delete dialog;
}

void ReportAbort(CMessage* message)
{
    auto* flag = static_cast<FlagReply*>(message->GetReply());
    CPinPadDialog* dialog = FindPrompt(message->GetParam());
    if (flag && dialog)
        *flag = dialog->ShouldAbort() ? 1 : 0;
}

} // namespace

bool HandlePinPad(CMessage* message)
{
    const uint32_t id = message->GetId();
    for (const PromptForm& form : kForms)
        if (form.id == id) {
            ShowPrompt(message, form);
            return true;
        }
    for (const ReaderStep& step : kSteps)
        if (step.id == id) {
            if (CPinPadDialog* dialog = FindPrompt(message->GetParam())) {
                (dialog->*step.step)();
                dialog->Update();
            }
            return true;
        }
    if (id == kMsgPinPadHide) {
        HidePrompt(message->GetParam());
        return true;
    }
    if (id == kMsgPinPadShouldAbort) {
        ReportAbort(message);
        return true;
    }
    return false;
}

void TakeDownPinPadPrompts()
{
    for (const auto& entry : g_prompts)
        delete entry.second;
    g_prompts.clear();
}

void ForgetPinPadPrompts()
{
    g_prompts.clear();
}
