// Translation of the library's texts through the current locale.
//
// The locale lives on the GUI thread; callers' threads read it while they
// compose question texts. LocaleLock guards its creation and destruction.
#pragma once

#include "SlimLock.h"

#include <wx/string.h>

// Held exclusively by the GUI thread while the locale is created or destroyed,
// shared by every reader.
CSlimLock& LocaleLock();

// The translation of an English text, or the text itself when there is no
// locale or no translation. Usable on any thread.
wxString Tr(const char* english);

// The translation of an English printf-style format, used only when it has the
// same conversions, in the same order, as the English one; otherwise the English
// format. A translated format can then never read an argument of another type.
wxString TrFormat(const char* english);

// True when both formats hold the same conversions in the same order.
bool SameConversions(const wxString& a, const wxString& b);
