// The launcher of the key-generation notice (DLG_ShowKeyGenerationProgressDialog,
// DLG_HideKeyGenerationProgressDialog).
#include "DesktopSwitch.h"
#include "KeyGenProgressDialog.h"
#include "Launchers.h"
#include "MessageIds.h"
#include "ModelessWindows.h"
#include "Notices.h"
#include "ParentWindow.h"

#include <memory>

// The notice being shown and the desktop switch made for it; both null while
// none is shown. GUI thread only.
CKeyGenProgressDialog* g_keyGenDialog = nullptr;
CDesktopSwitch* g_keyGenSwitch = nullptr;

namespace {

// The parent window goes back to what it was before the notice, where it
// still names the notice.
void HideKeyGenNotice()
{
    if (!g_keyGenDialog)
        return;
    CKeyGenProgressDialog* notice = g_keyGenDialog;
    CDesktopSwitch* desktop = g_keyGenSwitch;
    wxWindow* const before = g_savedParentWindow;
    g_keyGenDialog = nullptr;
    g_keyGenSwitch = nullptr;
    g_savedParentWindow = nullptr;
    EndNotice(notice, desktop, before);
}

void ShowKeyGenNotice()
{
    HideKeyGenNotice();
    auto desktop = std::make_unique<CDesktopSwitch>("winsta0", nullptr);
    wxWindow* const before = g_parentWindow;
    auto notice = std::make_unique<CKeyGenProgressDialog>(before);
    g_keyGenSwitch = desktop.release();
    g_savedParentWindow = before;
    g_keyGenDialog = notice.release();
    g_parentWindow = g_keyGenDialog;
    g_keyGenDialog->Show(true);
}

} // namespace

bool HandleKeyGenNotice(CMessage* message)
{
    switch (message->GetId()) {
    case kMsgKeyGenShow:
        ShowKeyGenNotice();
        return true;
    case kMsgKeyGenHide:
        HideKeyGenNotice();
        return true;
    default:
        return false;
    }
}

wxWindow* ShownKeyGenNotice()
{
    return g_keyGenDialog;
}

void TakeDownKeyGenNotice()
{
    HideKeyGenNotice();
}

void ForgetKeyGenNotice()
{
    g_keyGenDialog = nullptr;
    delete g_keyGenSwitch;
    g_keyGenSwitch = nullptr;
    g_savedParentWindow = nullptr;
}
