// The toolkit's application object inside the library, with the locale through
// which every user-visible text is translated.
#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include <memory>

class CDllApp : public wxApp {
public:
    CDllApp();
    ~CDllApp() override;

    wxLocale* GetLocale() { return m_locale.get(); }

    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }

protected:
    wxAppTraits* CreateTraits() override;

private:
    void InitLocale();

    std::unique_ptr<wxLocale> m_locale;
};

// The toolkit's application initializer.
wxAppConsole* CreateDllApp();

// The folder prefix of the message catalogs from the registry, or empty.
wxString ReadCatalogPath();
