// The launcher of the biometric notice (DLG_ShowSupertokenAuthDlg,
// DLG_ShowSupertokenEnrolDlg, DLG_UpdateSuperTokenEnrolDlg,
// DLG_HideSupertokenDlg).
#include "DesktopSwitch.h"
#include "Launchers.h"
#include "MessageIds.h"
#include "ModelessWindows.h"
#include "Notices.h"
#include "ParentWindow.h"
#include "SuperTokenNotificationDialog.h"
#include "Translate.h"

#include <memory>

// The notice being shown and the desktop switch made for it; both null while
// none is shown. GUI thread only.
CSuperTokenNotificationDialog* g_bioDialog = nullptr;
CDesktopSwitch* g_bioSwitch = nullptr;

namespace {

// The parent window from before the notice is not kept: where the parent
// window still names the notice, the key-generation notice takes its place if
// it is up, and otherwise there is none.
void HideBioNotice()
{
    if (!g_bioDialog)
        return;
    CSuperTokenNotificationDialog* notice = g_bioDialog;
    CDesktopSwitch* desktop = g_bioSwitch;
    g_bioDialog = nullptr;
    g_bioSwitch = nullptr;
    EndNotice(notice, desktop, ShownKeyGenNotice());
}

void ShowBioNotice(bool enrolment)
{
    HideBioNotice();
    // The switch comes first, so that the notice's window lives on the input desktop.
    auto desktop = std::make_unique<CDesktopSwitch>("winsta0", nullptr);
    const wxString heading =
        Tr("Please swipe your finger over the Lumetra Bio Token sensor when the yellow light starts flashing");
    const wxString message =
        enrolment ? Tr("You can now enrol a new fingerprint on the Lumetra Bio Token.\n\nPlease wait for the yellow "
                       "light to start flashing. Then swipe your finger over the sensor of the Lumetra Bio "
                       "Token.\n\nThis dialog will automatically disappear once the enrolment has completed.")
                  : Tr("Authentication to the Lumetra Bio Token is required for this operation.\n\nPlease wait for "
                       "the yellow light to start flashing. Then swipe your finger over the sensor of the Lumetra "
                       "Bio Token.\n\nThis dialog will automatically disappear once the authentication has "
                       "completed.");
    auto notice = std::make_unique<CSuperTokenNotificationDialog>(nullptr, heading, message, enrolment);
    g_bioSwitch = desktop.release();
    g_bioDialog = notice.release();
    g_parentWindow = g_bioDialog;
    g_bioDialog->Show(true);
}

} // namespace

bool HandleBioNotice(CMessage* message)
{
    switch (message->GetId()) {
    case kMsgBioAuthentication:
        ShowBioNotice(false);
        return true;
    case kMsgBioEnrolment:
        ShowBioNotice(true);
        return true;
    case kMsgBioUpdate:
        if (g_bioDialog)
            g_bioDialog->UpdateScanCount();
        return true;
    case kMsgBioHide:
        HideBioNotice();
        return true;
    default:
        return false;
    }
}

void TakeDownBioNotice()
{
    HideBioNotice();
}

void ForgetBioNotice()
{
    g_bioDialog = nullptr;
    delete g_bioSwitch;
    g_bioSwitch = nullptr;
}
