// The launcher of the off-line unblock by challenge and response
// (DLG_ShowUnblockThroughCR).
#ifndef KVDLG1_BUILDING
#define KVDLG1_BUILDING
#endif
#include "kvdlg1.h"

#include "DesktopSwitch.h"
#include "Launchers.h"
#include "MessageIds.h"
#include "PinText.h"
#include "SecureMemory.h"
#include "UnlockWithCRDialog.h"

#include <cstring>
#include <memory>

namespace {

// After OK: the new PIN's UTF-8 bytes and the response's bytes go to the
// caller's buffers, with their counts, only when both fit; otherwise the result
// becomes "too long" and neither buffer nor length is touched. A PIN without a
// UTF-8 form is never handed back: the result becomes "cancelled".
void HandOver(const wxString& newPin, const wxString& response, CRUnblockReply* reply)
{
    const CPinUtf8 pin(newPin);
    if (!pin.IsOk()) {
        reply->result = kResultCancel;
        return;
    }
    const ByteBuffer bytes = CUnlockWithCRDialog::ResponseBytes(response);
    CRUnblockOutput* out = reply->output;
    if (pin.Size() > out->newPinLength || bytes.Size() > out->responseLength) {
        reply->result = kResultTooLong;
        return;
    }
    if (pin.Size() != 0)
        std::memcpy(out->newPin, pin.Data(), pin.Size());
    out->newPinLength = static_cast<uint32_t>(pin.Size());
    if (bytes.Size() != 0)
        std::memcpy(out->response, bytes.Data(), bytes.Size());
    out->responseLength = static_cast<uint32_t>(bytes.Size());
}

} // namespace

bool HandleUnblockThroughCR(CMessage* message)
{
    if (message->GetId() != kMsgUnblockThroughCr)
        return false;
    const auto* args = reinterpret_cast<const CRUnblockArgs*>(message->GetParam());
    auto* reply = static_cast<CRUnblockReply*>(message->GetReply());
    if (!args || !reply || !reply->output)
        return true;

    CDesktopSwitch desktop("winsta0", nullptr);
    auto dialog = std::make_unique<CUnlockWithCRDialog>(nullptr, args->label, args->serial, args->challenge,
                                                        args->challengeLength, args->responseLength,
                                                        args->minPinLength, args->maxPinLength);
    reply->result = static_cast<uint32_t>(dialog->ShowModal());
    if (reply->result == kResultOk) {
        wxString newPin = dialog->GetNewPin();
        CWipeOnExit wipePin(newPin);
        wxString response = dialog->GetResponse();
        CWipeOnExit wipeResponse(response);
        HandOver(newPin, response, reply);
    }
    // Gone before the desktop switch ends: deferred deletion never runs here.
    dialog.reset();
    return true;
}
