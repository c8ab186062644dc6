#include "ParentWindow.h"

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/window.h>

#include <windows.h>

#include <vector>

wxWindow* g_parentWindow = nullptr;

namespace {

// The toolkit objects that stand for callers' windows, kept until the toolkit
// shuts down so that a parent pointer saved by a notice stays valid.
std::vector<wxWindow*> s_wrappers;

// The toolkit decides which native classes it can stand for; the object it
// makes is then detached from the window procedure again, so that the caller's
// window keeps running its own code on its own thread. The object only holds
// the handle.
wxWindow* Wrap(HWND window)
{
    for (wxWindow* wrapper : s_wrappers)
        if (wrapper->GetHWND() == window)
            return wrapper;
    wxWindow* holder = new (std::nothrow) wxWindow;
    if (!holder)
        return nullptr;
    wxWindow* made = nullptr;
    {
        wxLogNull quiet;
        made = holder->CreateWindowFromHWND(holder, window);
    }
    if (made) {
        holder->RemoveChild(made);
        made->UnsubclassWin();
        made->SetHWND(window);
        s_wrappers.push_back(made);
    }
    delete holder;
    return made;
}

} // namespace

namespace {

bool IsCallersWindow(wxWindow* parent)
{
    return parent && !parent->IsTopLevel();
}

} // namespace

wxWindow* ToolkitParent(wxWindow* parent)
{
    return IsCallersWindow(parent) ? nullptr : parent;
}

long ParentStyle(wxWindow* parent, long style)
{
    return IsCallersWindow(parent) ? style | wxDIALOG_NO_PARENT : style;
}

void OwnByCallersWindow(wxWindow* dialog, wxWindow* parent)
{
    if (!IsCallersWindow(parent))
        return;
    HWND top = ::GetAncestor(static_cast<HWND>(parent->GetHWND()), GA_ROOT);
    DWORD process = 0;
    if (!top || !::GetWindowThreadProcessId(top, &process) || process != ::GetCurrentProcessId())
        return;
    ::SetWindowLongPtrW(static_cast<HWND>(dialog->GetHWND()), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(top));
}

bool HandleParentWindowRequest(CMessage* message)
{
    if (message->GetId() != kRequestSetParentWindow)
        return false;
    wxWindow* wrapper = Wrap(reinterpret_cast<HWND>(message->GetParam()));
    if (wrapper)
        g_parentWindow = wrapper;
    *static_cast<uint32_t*>(message->GetReply()) = wrapper ? 0 : ERROR_NOT_ENOUGH_MEMORY;
    return true;
}

void ReleaseParentWindow()
{
    g_parentWindow = nullptr;
    for (wxWindow* wrapper : s_wrappers) {
        // Detached first, so that deleting never destroys the caller's window.
        wrapper->SetHWND(nullptr);
        delete wrapper;
    }
    s_wrappers.clear();
}
