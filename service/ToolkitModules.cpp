#include "ToolkitModules.h"

#include <wx/module.h>
#include <wx/msw/private.h>

#include <windows.h>
// The Windows headers name functions of their own so.
#undef GetClassInfo
#undef GetClassName

#include <algorithm>

namespace {

const wchar_t* const kLibraryModules[] = {
    L"wxRichEditModule",       // the rich edit control's library
    L"wxOleInitModule",        // OLE, which frees the COM libraries it loaded
    L"wxGDIDLLsCleanupModule", // the alpha-blending and layout helpers
    L"wxGdiPlusModule",        // GDI+, when it was loaded
    L"wxDisplayModule",        // the displays, which free the DPI helper library
};

// The displays' hidden window, which hears of changed displays; the displays'
// clean-up would destroy it and unregister its class.
const wchar_t kDisplayWindowClass[] = L"wxDisplayHiddenWindow";

BOOL CALLBACK DestroyDisplayWindow(HWND window, LPARAM)
{
    wchar_t name[64] = {};
    if (GetClassNameW(window, name, 64) && lstrcmpW(name, kDisplayWindowClass) == 0)
        DestroyWindow(window);
    return TRUE;
}

// Reaches the toolkit's list of running modules.
class CModuleList : public wxModule {
public:
    static wxModule* Find(const wxString& className)
    {
        for (wxModule* module : ms_modules)
            if (IsOfClass(module, className))
                return module;
        return nullptr;
    }

    static void Remove(const wxString& className)
    {
        ms_modules.erase(std::remove_if(ms_modules.begin(), ms_modules.end(),
                                        [&](wxModule* module) { return IsOfClass(module, className); }),
                         ms_modules.end());
    }

private:
    static bool IsOfClass(wxModule* module, const wxString& className)
    {
        return module->GetClassInfo() && className == module->GetClassInfo()->GetClassName();
    }
};

} // namespace

wxModule* FindToolkitModule(const wxString& className)
{
    return CModuleList::Find(className);
}

void LeaveLibraryModulesOutOfCleanup()
{
    for (const wchar_t* name : kLibraryModules)
        CModuleList::Remove(name);
    // The displays' window must not outlive the library, whose code handles its
    // messages; the rest of the displays' state is left, and their library is
    // freed with the toolkit's static objects on the unloading thread, which
    // holds the loader.
    EnumThreadWindows(GetCurrentThreadId(), DestroyDisplayWindow, 0);
    UnregisterClassW(kDisplayWindowClass, wxGetInstance());
}
