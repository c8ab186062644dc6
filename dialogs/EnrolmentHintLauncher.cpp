// The launcher of the fingerprint enrolment hint, the first request of
// DLG_ShowSupertokenEnrolDlg.
#include "DesktopSwitch.h"
#include "EnrolmentHintDialog.h"
#include "EnrolmentHintSetting.h"
#include "Launchers.h"
#include "MessageIds.h"
#include "ParentWindow.h"

#include <memory>

bool HandleEnrolmentHint(CMessage* message)
{
    if (message->GetId() != kMsgEnrolmentHint)
        return false;
    // Made before the setting is read: the desktop is switched for the time of
    // the request also when the hint is not shown.
    CDesktopSwitch desktop("winsta0", nullptr);
    if (IsEnrolmentHintEnabled()) {
        // Deleted at once, before the switch ends: the request loop runs no
        // deferred deletion.
        std::unique_ptr<CEnrolmentHintDialog> hint(new CEnrolmentHintDialog(g_parentWindow));
        hint->ShowModal();
    }
    return true;
}
