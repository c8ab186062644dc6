#include "Notices.h"

#include "DesktopSwitch.h"
#include "ParentWindow.h"

#include <wx/window.h>

wxWindow* g_savedParentWindow = nullptr;

void EndNotice(wxWindow* notice, CDesktopSwitch* desktop, wxWindow* fallback)
{
    if (g_parentWindow == notice)
        g_parentWindow = fallback;
    if (g_savedParentWindow == notice)
        g_savedParentWindow = fallback;
    notice->Show(false);
    delete notice;
    delete desktop;
}
