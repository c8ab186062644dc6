// The launcher of the PIN change family: change the PIN, change the transport
// PIN, unblock with the PUK (DLG_ShowChangePinDialog, DLG_ShowChangeTransportPIN,
// DLG_ShowUnblockThroughPUK) and the change under the caller's PIN policy
// (DLG_ShowChangePolicedPinDialog).
#include "ChangePinDialog.h"
#include "Launchers.h"
#include "PinPolicy.h"
#include "PinRequest.h"

#include <cstring>
#include <memory>

namespace {

bool IsChangeRequest(uint32_t id)
{
    return id == kMsgUnblockThroughPuk || id == kMsgChangeTransportPin || id == kMsgChangePin ||
           id == kMsgChangePolicedPin;
}

// After OK: both codes go to the caller's buffers when both fit, else neither
// does and the result becomes "too long". A code without a UTF-8 form is never
// handed back: the result becomes "cancelled".
void HandOverCodes(const wxString& oldPin, const wxString& newPin, ChangePinReply* reply)
{
    const CPinUtf8 oldBytes(oldPin);
    const CPinUtf8 newBytes(newPin);
    if (!oldBytes.IsOk() || !newBytes.IsOk()) {
        reply->result = kResultCancel;
        return;
    }
    ChangePinOutput* out = reply->output;
    if (oldBytes.Size() > out->oldPinLength || newBytes.Size() > out->newPinLength) {
        reply->result = kResultTooLong;
        return;
    }
    if (oldBytes.Size() != 0)
        std::memcpy(out->oldPin, oldBytes.Data(), oldBytes.Size());
    out->oldPinLength = static_cast<uint32_t>(oldBytes.Size());
    if (newBytes.Size() != 0)
        std::memcpy(out->newPin, newBytes.Data(), newBytes.Size());
    out->newPinLength = static_cast<uint32_t>(newBytes.Size());
}

} // namespace

bool HandleChangePin(CMessage* message)
{
    const uint32_t id = message->GetId();
    if (!IsChangeRequest(id))
        return false;
    const auto* args = reinterpret_cast<const ChangePinArgs*>(message->GetParam());
    auto* reply = static_cast<ChangePinReply*>(message->GetReply());
    if (!args || !reply || !reply->output)
        return true;

    CDesktopSwitch desktop("winsta0", nullptr);
    // Only the policed change reads the policy, and only when it asks for it.
    // A policy that does not load (a newer version, no policy at all) gives
    // the plain change dialog.
    std::unique_ptr<PinPolicy> policy;
    if (id == kMsgChangePolicedPin && args->policyMode) {
        policy.reset(new PinPolicy);
        if (!policy->Load(args->policy))
            policy.reset();
    }
    std::unique_ptr<CChangePinDialog> dialog(new CChangePinDialog(
        nullptr, CallerLabel(args->label), args->minLen, args->maxLen, args->noFailures == 0, args->finalTry != 0,
        id == kMsgUnblockThroughPuk, args->firstPrompt != 0, id == kMsgChangeTransportPin, policy != nullptr,
        policy.get()));
    reply->result = static_cast<uint32_t>(dialog->ShowModal());
    if (reply->result == kResultOk) {
        wxString oldPin = dialog->GetOldPin();
        wxString newPin = dialog->GetNewPin();
        CWipeOnExit wipeOld(oldPin);
        CWipeOnExit wipeNew(newPin);
        HandOverCodes(oldPin, newPin, reply);
    }
    // Gone before the policy it borrows and while the desktop switch is still
    // in place: deferred deletion never runs in the request loop.
    dialog.reset();
    return true;
}
