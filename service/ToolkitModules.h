// The toolkit's running modules, reached by their class names. The desktop
// switch stops and restarts the one that owns the toolkit's message hook; an
// unload leaves the ones that free libraries out of the toolkit's clean-up.
// GUI thread only.
#pragma once

#include <wx/string.h>

class wxModule;

// The running module of this class, or null.
wxModule* FindToolkitModule(const wxString& className);

// While the library is unloaded, the unloading thread holds the loader lock,
// and freeing a library waits for it: the modules whose clean-up frees the
// libraries they loaded (the rich edit control's, OLE's, the GDI helpers', the
// displays') are taken out of the toolkit's list, so that its clean-up ends
// without the lock. Their libraries stay loaded in the process, but for the
// displays' DPI helper, which the toolkit's static objects free as the library
// goes; the displays' hidden window is destroyed and its class unregistered here.
void LeaveLibraryModulesOutOfCleanup();
