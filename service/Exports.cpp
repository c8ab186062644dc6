// The dialog, notice, PIN-pad and translation exports. Each turns its call into
// one request to the GUI thread, waits for it and maps the reply to its status.
// Null blocks, out-pointers and buffers with a capacity are refused before
// anything is sent; the caller's data is then untouched.
#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include "ComposedTexts.h"
#include "DialogService.h"
#include "MessageIds.h"

namespace {

// The two flags part when a request is completed but no launcher took its identifier: delivered is
// then true and accepted false. Calls with a reply test delivered and rely on the value they
// preset in the reply; calls without one have only accepted to go by.
struct Delivery {
    bool delivered; // the GUI thread took and completed the request
    bool accepted;  // a launcher took its identifier
};

// The use of the service outlasts the message: when the library is unloaded
// while this caller waits, the unload goes on once the use has ended, and by
// then nothing is left for the caller to do in the library but return.
Delivery Deliver(CServiceUse& service, uint32_t id, uint64_t param, void* reply)
{
    // The message can live on this stack, and param and reply can point to the caller's locals,
    // because Send returns only after the request has completed or was never queued.
    CMessage message(id, param, reply);
    const bool delivered = service->Send(&message);
    return {delivered, delivered && message.WasAccepted()};
}

// For calls that make a single request. The inner Deliver destroys its message before it returns,
// so the use taken here still ends last.
Delivery Deliver(uint32_t id, uint64_t param, void* reply)
{
    CServiceUse service;
    return Deliver(service, id, param, reply);
}

// Only the address travels, nothing is copied. What it points to must stay alive and unchanged
// until Deliver returns.
uint64_t AsParam(const void* pointer)
{
    return reinterpret_cast<uint64_t>(pointer);
}

// A null buffer is acceptable when it claims no room: null with capacity 0 passes, null with
// capacity 8 is refused. A non-null buffer passes with any capacity, including 0.
bool MissingBuffer(const void* data, uint32_t capacity)
{
    return !data && capacity != 0;
}

// Shared by the four PIN entry exports. args is untyped here, so id alone tells the GUI side which
// argument block it points to; each export must pair its identifier with the matching type.
uint32_t AskPin(uint32_t id, const void* args, PinBuffer* pin)
{
    // The order matters: pin is tested for null before its fields are read.
    if (!args || !pin || MissingBuffer(pin->data, pin->length))
        return kStatusNotDelivered;
    try {
        // Preset to cancel, so a request that completes without anyone filling in the reply reads
        // as not confirmed and never as success.
        PinReply reply = {pin, kResultCancel};
        if (!Deliver(id, AsParam(args), &reply).delivered)
            return kStatusNotDelivered;
        return reply.result == kResultOk ? kStatusOk : kStatusNotConfirmed;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

// Shared by the PUK unblock and the three PIN change exports, which differ only in the identifier
// they send. Both the old and the new PIN buffer have to pass the check, whichever dialog is asked
// for.
uint32_t ChangePin(uint32_t id, const ChangePinArgs* args, ChangePinOutput* out)
{
    if (!args || !out || MissingBuffer(out->oldPin, out->oldPinLength) ||
        MissingBuffer(out->newPin, out->newPinLength))
        return kStatusNotDelivered;
    try {
        ChangePinReply reply = {kResultCancel, out};
        if (!Deliver(id, AsParam(args), &reply).delivered)
            return kStatusNotDelivered;
        // Tested apart from the other results: a PIN that came back as too long gives the status
        // of a failed delivery, whereas any other result but OK gives not confirmed.
        if (reply.result == kResultTooLong)
            return kStatusNotDelivered;
        return reply.result == kResultOk ? kStatusOk : kStatusNotConfirmed;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

// A message box request carrying a text or a value, answered through a flag.
// Not delivered: 0x80003000; otherwise confirmed or refused as the flag says.
uint32_t AskFlag(CServiceUse& service, uint32_t id, uint64_t param, uint32_t confirmed, uint32_t refused)
{
    // Starts as refused, so a completed request that sets no flag is never taken for a
    // confirmation.
    FlagReply flag = 0;
    if (!Deliver(service, id, param, &flag).delivered)
        return kStatusNotDelivered;
    // Any non-zero flag counts as confirmed. The caller chooses the two values: the text questions
    // pass kStatusOk and kStatusNotConfirmed, the biometric retries pass plain 0 and 1.
    return flag ? confirmed : refused;
}

uint32_t AskFlag(uint32_t id, uint64_t param, uint32_t confirmed, uint32_t refused)
{
    CServiceUse service;
    return AskFlag(service, id, param, confirmed, refused);
}

// The text, composed before the service is used (a text composed before the
// locale is set up stays English), is taken over and freed while the use
// lasts: an unload waits only for the use, and freeing it afterwards would run
// library code that may be gone by then. What is left to the caller is empty.
uint32_t AskText(uint32_t id, wxString&& composed)
{
    // Must stay declared before text: locals are destroyed in reverse order, so the text is freed
    // first and the use ends after it.
    CServiceUse service;
    wxString text;
    // Swapping hands over the contents and leaves the empty string behind, so the caller's
    // temporary has no text of its own left to free.
    text.swap(composed);
    // The pointer stays valid for the whole request, since text is not touched again and AskFlag
    // blocks until the answer is in.
    return AskFlag(service, id, AsParam(text.wc_str()), kStatusOk, kStatusNotConfirmed);
}

// A notice has no reply, so success means that a launcher took the identifier. Exceptions are not
// caught here; every export that calls this does so inside its own try block.
uint32_t Notice(uint32_t id)
{
    return Deliver(id, 0, nullptr).accepted ? kStatusOk : kStatusNotDelivered;
}

// A null text is let through, which the locale export relies on. A null buffer passes only when
// *size is 0; with *size at 10, for example, it is refused before anything is sent.
uint32_t Translate(uint32_t id, const void* text, void* buffer, uint64_t* size)
{
    if (!size || (!buffer && *size != 0))
        return kStatusNotDelivered;
    try {
        // The result is preset to a failure, so a request that no launcher answers does not look
        // like a translation. The reply carries the caller's own size and buffer pointers.
        TranslationReply reply = {size, buffer, kStatusNotDelivered};
        if (!Deliver(id, AsParam(text), &reply).delivered)
            return kStatusNotDelivered;
        return reply.result;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

// True only when a prompt was made; the caller's slot then holds its handle,
// otherwise null.
bool ShowPinPad(uint32_t id, PinPadHandle* out, bool abortButton)
{
    if (!out)
        return false;
    *out = nullptr;
    try {
        // The parameter carries the abort button choice as 1 or 0. Being accepted is not enough,
        // because a launcher may take the identifier and still leave the slot null. The slot is
        // read only after Deliver has returned, when the GUI thread has finished with the request.
        return Deliver(id, abortButton ? 1 : 0, out).accepted && *out != nullptr;
    } catch (...) {
        return false;
    }
}

// The handle is passed on unchecked, null included, and a failure goes unreported because the
// exports using this return nothing. Each step blocks until it is handled, so steps made one after
// another on a thread are handled in that order.
void PinPadStep(uint32_t id, PinPadHandle handle)
{
    try {
        Deliver(id, AsParam(handle), nullptr);
    } catch (...) {
    }
}

} // namespace

// ---- PIN entry ------------------------------------------------------------

uint32_t DLG_ShowPinDialog(const PinDialogArgs* args, PinBuffer* pin)
{
    return AskPin(kMsgPinEntry, args, pin);
}

uint32_t DLG_ShowPinDialogEx(const PinDialogArgsEx* args, PinBuffer* pin)
{
    // The Ex identifier has to go with the Ex block: AskPin drops the type, and the compiler would
    // not notice a mismatch.
    return AskPin(kMsgPinEntryEx, args, pin);
}

uint32_t DLG_ShowLegalPinDialog(const PinDialogArgs* args, PinBuffer* pin)
{
    return AskPin(kMsgLegalPinEntry, args, pin);
}

uint32_t DLG_ShowLegalPinDialogEx(const PinDialogArgsEx* args, PinBuffer* pin)
{
    return AskPin(kMsgLegalPinEntryEx, args, pin);
}

// ---- PIN change family and off-line unblock ----------------------------------

uint32_t DLG_ShowUnblockThroughPUK(const ChangePinArgs* args, ChangePinOutput* out)
{
    return ChangePin(kMsgUnblockThroughPuk, args, out);
}

uint32_t DLG_ShowChangeTransportPIN(const ChangePinArgs* args, ChangePinOutput* out)
{
    return ChangePin(kMsgChangeTransportPin, args, out);
}

uint32_t DLG_ShowChangePinDialog(const ChangePinArgs* args, ChangePinOutput* out)
{
    return ChangePin(kMsgChangePin, args, out);
}

uint32_t DLG_ShowChangePolicedPinDialog(const ChangePinArgs* args, ChangePinOutput* out)
{
    return ChangePin(kMsgChangePolicedPin, args, out);
}

uint32_t DLG_ShowUnblockThroughCR(const CRUnblockArgs* args, CRUnblockOutput* out)
{
    if (!args || !out || MissingBuffer(out->response, out->responseLength) ||
        MissingBuffer(out->newPin, out->newPinLength))
        return kStatusNotDelivered;
    // Follows the same path as ChangePin, but with its own reply type, because the output block
    // holds a response and a new PIN instead of two PINs.
    try {
        CRUnblockReply reply = {kResultCancel, out};
        if (!Deliver(kMsgUnblockThroughCr, AsParam(args), &reply).delivered)
            return kStatusNotDelivered;
        // As in the PIN change family, a result that is too long is reported like a failed
        // delivery, not like a cancelled dialog.
        if (reply.result == kResultTooLong)
            return kStatusNotDelivered;
        return reply.result == kResultOk ? kStatusOk : kStatusNotConfirmed;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

// ---- Selection dialogs --------------------------------------------------------

uint32_t DLG_ShowTokenSelectionDialog(const TokenListArgs* args, uint64_t* chosen)
{
    // An empty list may come with null entries; a null pointer with a count of 3, say, is refused.
    if (!args || !chosen || (!args->entries && args->count != 0))
        return kStatusNotDelivered;
    try {
        // The choice comes back in this local reply and is copied to the caller only on OK, so
        // *chosen keeps its old value after a cancel or a failure.
        TokenSelectionReply reply = {0, kResultCancel};
        if (!Deliver(kMsgTokenSelection, AsParam(args), &reply).delivered)
            return kStatusNotDelivered;
        if (reply.result != kResultOk)
            return kStatusNotConfirmed;
        *chosen = reply.selectedData;
        return kStatusOk;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowDigitalIDSelection(const DigitalIdArgs* args, DigitalIdResult* result)
{
    if (!args || !result || (!args->records && args->count != 0))
        return kStatusNotDelivered;
    try {
        // Unlike the token selection, the reply carries the caller's own result pointer, so
        // nothing is copied after the dialog.
        DigitalIdReply reply = {result, kResultCancel};
        if (!Deliver(kMsgDigitalIdSelection, AsParam(args), &reply).delivered)
            return kStatusNotDelivered;
        return reply.result == kResultOk ? kStatusOk : kStatusNotConfirmed;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowSelectUnblockMethod(uint32_t crOnly, const uint32_t* algorithms, uint32_t count, uint32_t* method,
                                     uint32_t* algorithmIndex)
{
    // Null codes, with any count, read as an empty list in the dialog.
    if (!method || !algorithmIndex)
        return kStatusNotDelivered;
    try {
        // Comparing with 0 before narrowing keeps every non-zero value true: 256 cast straight to
        // a byte would become 0. The request is a local, which is enough because Deliver waits.
        UnblockMethodRequest request = {static_cast<uint8_t>(crOnly != 0), algorithms, count};
        // The outputs are collected here and copied only on OK, so the caller never sees the
        // preset index 0xFFFFFFFF after a cancelled dialog.
        UnblockMethodResult reply = {0, 0xFFFFFFFFu, kResultCancel};
        if (!Deliver(kMsgUnblockMethod, AsParam(&request), &reply).delivered)
            return kStatusNotDelivered;
        if (reply.result != kResultOk)
            return kStatusNotConfirmed;
        *algorithmIndex = reply.algorithmIndex;
        *method = reply.method;
        return kStatusOk;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

// ---- Notices -------------------------------------------------------------------

uint32_t DLG_ShowSupertokenAuthDlg(uint32_t* out)
{
    if (!out)
        return kStatusNotDelivered;
    try {
        // The caller's value is set to 1 only once the notice was accepted; on any failure it is
        // left as it was.
        if (Notice(kMsgBioAuthentication) != kStatusOk)
            return kStatusNotDelivered;
        *out = 1;
        return kStatusOk;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowSupertokenEnrolDlg(uint32_t* out)
{
    if (!out)
        return kStatusNotDelivered;
    try {
        // The three notices are separate requests sent in this order. The first one that is not
        // accepted ends the sequence, and *out is then left unset.
        for (uint32_t id : {uint32_t(kMsgEnrolmentHint), uint32_t(kMsgBioEnrolment), uint32_t(kMsgBioUpdate)})
            if (Notice(id) != kStatusOk)
                return kStatusNotDelivered;
        *out = 1;
        return kStatusOk;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_UpdateSuperTokenEnrolDlg(void)
{
    try {
        // Sends the last of the three enrolment notices by itself, so it can be repeated without
        // the hint and the first notice.
        return Notice(kMsgBioUpdate);
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_HideSupertokenDlg(void)
{
    try {
        return Notice(kMsgBioHide);
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowKeyGenerationProgressDialog(void)
{
    try {
        return Notice(kMsgKeyGenShow);
    } catch (...) {
        return kStatusNotDelivered;
    }
}

void DLG_HideKeyGenerationProgressDialog(void)
{
    try {
        // The status is dropped because the export returns nothing; a caller cannot learn that
        // hiding failed.
        Notice(kMsgKeyGenHide);
    } catch (...) {
    }
}

// ---- Message boxes, questions and biometric retries --------------------------

uint32_t DLG_ShowLockedDialog(const char* label)
{
    try {
        // There is no answer to wait for, so this reports acceptance as the notices do. The label
        // is passed on as it is, null included.
        return Deliver(kMsgTokenLocked, AsParam(label), nullptr).accepted ? kStatusOk : kStatusNotDelivered;
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowUnlockTokenDialog(void)
{
    try {
        // The text is composed as an argument, inside the try block, so an exception while
        // composing also ends as not delivered.
        return AskText(kMsgQuestion, ComposeUnlockTokenQuestion());
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_AskChangeTransportPIN(void)
{
    try {
        return AskText(kMsgQuestion, ComposeChangeTransportPinQuestion());
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_AskEarlyUnexpirePin(uint32_t days)
{
    try {
        return AskText(kMsgQuestion, ComposeEarlyUnexpireQuestion(days));
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowConfirmDeleteCertificate(const char* label, const char* application, const wchar_t* issuedTo,
                                          const wchar_t* issuedBy, const wchar_t* validFrom, const wchar_t* validTo)
{
    try {
        // The caller's six strings are needed only while the text is composed on this thread; the
        // GUI thread gets the finished text alone.
        return AskText(kMsgQuestion,
                       ComposeConfirmDeleteCertificate(label, application, issuedTo, issuedBy, validFrom, validTo));
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowCRUnblockFailed(void)
{
    try {
        // Sent as an error and not as a question, yet still answered through the flag, so a
        // completed request may also return not confirmed.
        return AskText(kMsgError, ComposeCrUnblockFailed());
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowPUKIsLocked(void)
{
    try {
        return AskText(kMsgError, ComposePukIsLocked());
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_ShowSupertokenError(uint32_t status)
{
    try {
        const uint32_t copy = status;
        // Returns 0 when confirmed and 1 when refused, and kStatusNotDelivered when no answer was
        // obtained. The status travels by address, so the local has to outlive the request, which
        // it does because the call blocks.
        return AskFlag(kMsgBioTokenError, AsParam(&copy), 0, 1);
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_AuthFailRetryDialog(void)
{
    try {
        // The request needs neither text nor value, so its parameter is 0. The result is 0 for
        // confirmed and 1 for refused.
        return AskFlag(kMsgAuthenticationRetry, 0, 0, 1);
    } catch (...) {
        return kStatusNotDelivered;
    }
}

uint32_t DLG_EnrolFailRetryDialog(void)
{
    try {
        return AskFlag(kMsgEnrolmentRetry, 0, 0, 1);
    } catch (...) {
        return kStatusNotDelivered;
    }
}

// ---- Translation and locale -------------------------------------------------------

uint32_t DLG_GetTranslationUTF8(const char* msgid, char* buffer, uint64_t* size)
{
    // Translate sees both texts as untyped pointers; the identifier is what separates the char
    // form from the wchar_t form below.
    return Translate(kMsgTranslateUtf8, msgid, buffer, size);
}

uint32_t DLG_GetTranslationUTF16(const wchar_t* msgid, wchar_t* buffer, uint64_t* size)
{
    return Translate(kMsgTranslateUtf16, msgid, buffer, size);
}

uint32_t DLG_GetLocale(wchar_t* buffer, uint64_t* size)
{
    // There is no text to look up, so null is passed; the size and buffer checks are those of the
    // translations.
    return Translate(kMsgLocaleName, nullptr, buffer, size);
}

// ---- PIN pad ---------------------------------------------------------------------------

bool DLG_PinPadShowVerificationDialog(PinPadHandle* out, bool abortButton)
{
    // The handle stored in *out is what the later PIN-pad calls take. The five show exports differ
    // only in the identifier.
    return ShowPinPad(kMsgPinPadVerify, out, abortButton);
}

bool DLG_PinPadShowModificationDialog(PinPadHandle* out, bool abortButton)
{
    return ShowPinPad(kMsgPinPadModify, out, abortButton);
}

bool DLG_PinPadShowLegalVerificationDialog(PinPadHandle* out, bool abortButton)
{
    return ShowPinPad(kMsgPinPadLegalVerify, out, abortButton);
}

bool DLG_PinPadShowNoPinVerificationDialog(PinPadHandle* out, bool abortButton)
{
    return ShowPinPad(kMsgPinPadNoPinVerify, out, abortButton);
}

bool DLG_PinPadShowLegalNoPinVerificationDialog(PinPadHandle* out, bool abortButton)
{
    return ShowPinPad(kMsgPinPadLegalNoPinVerify, out, abortButton);
}

void DLG_PinPadHideDialog(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadHide, handle);
}

void DLG_PinPadKeyboardInputNextPin(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadNextPin, handle);
}

void DLG_PinPadKeyboardInputCancel(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadCancel, handle);
}

void DLG_PinPadKeyboardInputTimeout(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadTimeout, handle);
}

void DLG_PinPadKeyboardInputAccept(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadAccept, handle);
}

void DLG_PinPadKeyboardInputAddChar(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadAddChar, handle);
}

void DLG_PinPadKeyboardInputDelChar(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadDelChar, handle);
}

void DLG_PinPadKeyboardInputClearChars(PinPadHandle handle)
{
    PinPadStep(kMsgPinPadClearChars, handle);
}

bool DLG_PinPadKeyboardInputShouldAbort(PinPadHandle handle)
{
    try {
        FlagReply flag = 0;
        // False covers both a prompt that should go on and a request that could not be delivered,
        // so a loop polling this cannot tell them apart.
        return Deliver(kMsgPinPadShouldAbort, AsParam(handle), &flag).delivered && flag != 0;
    } catch (...) {
        return false;
    }
}
