// The toolkit's own hooks on the GUI thread (the message hook that wakes its
// event processing, the keyboard hook of its dialogs) and the library's message
// hook that ends dialogs at shut-down. A thread with hooks on its
// desktop cannot be moved to another one, so the desktop switch takes them off
// for the move and puts them back on the new desktop.
#pragma once

// Both do nothing on a thread other than the toolkit's, or while the toolkit is
// not running.
void RemoveToolkitHooks();
void RestoreToolkitHooks();
