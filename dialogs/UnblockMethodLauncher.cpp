// The launcher of the unblock-method selection (DLG_ShowSelectUnblockMethod).
#ifndef KVDLG1_BUILDING
#define KVDLG1_BUILDING
#endif
#include "kvdlg1.h"

#include "DesktopSwitch.h"
#include "Launchers.h"
#include "MessageIds.h"
#include "SelectUnblockMethodDialog.h"

#include <memory>

// Returns false only for a message with another id. The user's choice goes back through the reply
// block.
bool HandleUnblockMethod(CMessage* message)
{
    if (message->GetId() != kMsgUnblockMethod)
        return false;
    const auto* request = reinterpret_cast<const UnblockMethodRequest*>(message->GetParam());
    auto* reply = static_cast<UnblockMethodResult*>(message->GetReply());
    // With either block missing, the message still counts as handled, but no dialog appears and no
    // result is written.
    if (!request || !reply)
        return true;

    CDesktopSwitch desktop("winsta0", nullptr);
    auto dialog = std::make_unique<CSelectUnblockMethodDialog>(nullptr, request->crOnly != 0, request->algorithms,
                                                               request->count);
    reply->result = static_cast<uint32_t>(dialog->ShowModal());
    // After a cancel only result is written; method and algorithmIndex keep what the caller left
    // in them.
    if (reply->result == kResultOk) {
        reply->algorithmIndex = dialog->GetAlgorithmIndex();
        reply->method = dialog->GetMethod();
    }
    // Gone before the desktop switch ends: deferred deletion never runs here.
    dialog.reset();
    return true;
}
