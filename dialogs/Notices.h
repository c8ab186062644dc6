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

// The key-generation notice being shown, or null.
wxWindow* ShownKeyGenNotice();

// Ends a notice that its launcher has already let go of. Where g_parentWindow
// still names the notice it falls back to the given window (a parent set
// meanwhile, a caller's window or the other notice, stays); a saved parent
// that names it falls back to none, as nothing is known from before it. The
// notice is hidden and deleted at once (the request loop runs no deferred
// deletion), and only then its desktop switch ends, so that no window of the
// notice is left when the thread's desktop is given back.
void EndNotice(wxWindow* notice, CDesktopSwitch* desktop, wxWindow* parentFallback);
