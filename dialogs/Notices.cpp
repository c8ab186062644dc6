/*
 * Tears down a modeless notice, first clearing the shared window pointers that name it, so that
 * none is left pointing at a deleted window.
 */
#include "Notices.h"

#include "DesktopSwitch.h"
#include "ParentWindow.h"

#include <wx/window.h>

wxWindow* g_savedParentWindow = nullptr;

void EndNotice(wxWindow* notice, CDesktopSwitch* desktop, wxWindow* parentFallback)
{
    if (g_parentWindow == notice)
        g_parentWindow = parentFallback;
    if (g_savedParentWindow == notice)
        g_savedParentWindow = nullptr;
    notice->Show(false);
    delete notice;
    delete desktop;
}
