// The toolkit's own hooks on the GUI thread (the message hook that wakes its
// event processing, the keyboard hook of its dialogs) and the library's message
// hook that ends dialogs at shut-down. A thread with hooks on its
// desktop cannot be moved to another one, so the desktop switch takes them off
// for the move and puts them back on the new desktop.
#pragma once

// Both do nothing on a thread other than the toolkit's, or while the toolkit is
// not running. Restoring also brings back the tooltip control set aside.
void RemoveToolkitHooks();
void RestoreToolkitHooks();

// The toolkit's tooltip control is a hidden window of the thread, which the
// switch destroys with the others; the toolkit would keep using the dead
// handle. SetToolTipsAside has the toolkit take it down first and remembers
// its timing; BringBackToolTips creates it again with that timing (after the
// move, on the thread's new desktop). Both do nothing off the toolkit's thread.
void SetToolTipsAside();
void BringBackToolTips();

// After the GUI thread was cut off (terminated), on the next one: forgets what
// a desktop move of the dead thread had set aside (its OLE, its tooltip
// timing), so that nothing of it is brought back on the new thread.
void ForgetSetAsideToolkitState();
