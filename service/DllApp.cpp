#include "DllApp.h"

#include "ParentWindow.h"
#include "Registry.h"
#include "ThreadTimer.h"
#include "Translate.h"

#include <wx/apptrait.h>
#include <wx/image.h>

#include <mutex>
#include <vector>

namespace {

// Timers of the GUI thread run on thread timers, which need no window: the
// desktop switch destroys the thread's top-level windows, and with them the
// hidden window through which the toolkit would deliver its timers.
class CDllAppTraits : public wxGUIAppTraits {
public:
    wxTimerImpl* CreateTimerImpl(wxTimer* timer) override { return new CThreadTimerImpl(timer); }
};

const wchar_t* const kLocaleKeys[] = {
    L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales",
    L"SOFTWARE\\Orvanta\\Kelvora\\1.0.9\\Locales",
};

// Longest "Path" value taken, in bytes.
constexpr uint32_t kMaxPathBytes = 32 * 1024;

} // namespace

wxString ReadCatalogPath()
{
    HKEY key = nullptr;
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, kLocaleKeys[0], KEY_READ, &key) != ERROR_SUCCESS &&
        OpenRegistryKey(HKEY_LOCAL_MACHINE, kLocaleKeys[1], KEY_READ, &key) != ERROR_SUCCESS)
        return wxString();

    wxString path;
    uint32_t size = 0;
    if (QueryRegistryValue(key, L"Path", nullptr, nullptr, &size) == ERROR_SUCCESS && size != 0 &&
        size <= kMaxPathBytes) {
        // Room for a terminator the stored value may lack.
        std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
        uint32_t read = size;
        if (QueryRegistryValue(key, L"Path", nullptr, text.data(), &read) == ERROR_SUCCESS) {
            const size_t units = std::min<size_t>(read / sizeof(wchar_t), text.size() - 1);
            size_t length = 0;
            while (length < units && text[length] != L'\0')
                ++length;
            path.assign(text.data(), length);
        }
    }
    CloseRegistryKey(key);
    return path;
}

CDllApp::CDllApp()
{
    InitLocale();
}

CDllApp::~CDllApp()
{
    ReleaseParentWindow();
    std::unique_lock<CSlimLock> guard(LocaleLock());
    m_locale.reset();
}

bool CDllApp::Initialize(int& argc, wxChar** argv)
{
    if (!wxApp::Initialize(argc, argv))
        return false;
    // Without a name of its own the application works it out from the module's
    // file name whenever the toolkit reads a system option, which it does as it
    // creates a window or a font and paints its first masked picture, and every
    // such look-up waits for the loader: while the library is unloaded, the
    // unloading thread holds the loader, and a dialog doing it then could not
    // end. The name is fixed once, as it would read.
    SetAppName(GetAppName());
    return true;
}

wxAppTraits* CDllApp::CreateTraits()
{
    return new CDllAppTraits;
}

void CDllApp::InitLocale()
{
    const wxString path = ReadCatalogPath();
    std::unique_lock<CSlimLock> guard(LocaleLock());
    if (!path.empty())
        wxLocale::AddCatalogLookupPathPrefix(path);
    m_locale.reset(new wxLocale);
    // The user's default language, without the toolkit's own catalog: the
    // library's texts are all in its own, and looking for the toolkit's in
    // every catalog folder is a good part of the toolkit's start.
    m_locale->Init(wxLANGUAGE_DEFAULT, 0);
    m_locale->AddCatalog(wxS("lexora"));
}

wxAppConsole* CreateDllApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "wxdll");
    wxInitAllImageHandlers();
    return new CDllApp;
}
