// What the two modeless notices (biometric, key generation) share. While a
// notice is shown it is g_parentWindow, so the dialogs shown meanwhile stand
// over it; the key-generation notice also keeps the parent window from before
// it, to give it back when it goes. GUI thread only.
#pragma once

class CDesktopSwitch;
class wxWindow;

// The parent window from before the key-generation notice was shown; null
// while none is shown.
extern wxWindow* g_savedParentWindow;

// Ends a notice that its launcher has already let go of: g_parentWindow and
// the saved parent fall back to the given window where they still name the
// notice (a parent set meanwhile, a caller's window or the other notice,
// stays); the notice is hidden and deleted at once (the request loop runs no
// deferred deletion), and only then its desktop switch ends, so that no window
// of the notice is left when the thread's desktop is given back.
void EndNotice(wxWindow* notice, CDesktopSwitch* desktop, wxWindow* fallback);
