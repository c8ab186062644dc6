// The launcher of the token selection request (DLG_ShowTokenSelectionDialog).
#include "CallerText.h"
#include "DesktopSwitch.h"
#include "Launchers.h"
#include "MessageIds.h"
#include "ParentWindow.h"
#include "TokenDialog.h"

#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include <memory>

bool HandleTokenSelection(CMessage* message)
{
    if (message->GetId() != kMsgTokenSelection)
        return false;
    const auto* args = reinterpret_cast<const TokenListArgs*>(message->GetParam());
    auto* reply = static_cast<TokenSelectionReply*>(message->GetReply());
    if (!args || !reply)
        return true;

    CDesktopSwitch desktop("winsta0", nullptr);
    std::unique_ptr<CTokenDialog> dialog(new CTokenDialog(g_parentWindow));
    // Entries without their array read as none.
    const uint32_t count = args->entries ? args->count : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const TokenListEntry& entry = args->entries[i];
        dialog->AddToken(CallerText(entry.first), CallerText(entry.second),
                         reinterpret_cast<void*>(static_cast<uintptr_t>(entry.clientData)));
    }
    reply->result = static_cast<uint32_t>(dialog->ShowModal());
    if (reply->result == kResultOk)
        reply->selectedData = reinterpret_cast<uintptr_t>(dialog->GetSelectedData());
    // Deleted at once, while the desktop switch still stands: the request loop
    // runs no deferred deletion.
    dialog.reset();
    return true;
}
