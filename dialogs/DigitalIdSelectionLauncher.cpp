// The launcher of the digital ID selection request (DLG_ShowDigitalIDSelection).
#include "DesktopSwitch.h"
#include "DigitalIdSelectionDialog.h"
#include "Launchers.h"
#include "MessageIds.h"

#include <memory>

bool HandleDigitalIdSelection(CMessage* message)
{
    if (message->GetId() != kMsgDigitalIdSelection)
        return false;
    const auto* args = reinterpret_cast<const DigitalIdArgs*>(message->GetParam());
    auto* reply = static_cast<DigitalIdReply*>(message->GetReply());
    if (!args || !reply)
        return true;

    CDesktopSwitch desktop("winsta0", nullptr);
    std::unique_ptr<CDigitalIDSelectionDialog> dialog(new CDigitalIDSelectionDialog(
        nullptr, args->records, args->count, args->defaultIndex, args->directoryName, args->showAlwaysUse,
        args->autoSelect));
    reply->result = static_cast<uint32_t>(dialog->ShowModal());
    if (reply->result == kResultOk && reply->output) {
        reply->output->handle = reinterpret_cast<uintptr_t>(dialog->GetSelectedId());
        reply->output->alwaysUse = dialog->GetAlwaysUse() ? 1 : 0;
    }
    // Deleted at once, while the desktop switch still stands: the request loop
    // runs no deferred deletion.
    dialog.reset();
    return true;
}
