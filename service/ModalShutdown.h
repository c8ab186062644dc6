// The shut-down reaches the library's modal dialogs. Once the quit is set, the
// GUI thread ends the modal dialog whose loop runs as cancelled, then each one
// under it as its loop comes back to it, and shows no further modal dialog (its
// ShowModal returns the cancel at once). The request whose dialog was ended or
// refused so completes as not delivered: nothing was answered.
//
// The stopper wakes the GUI thread with a thread message. It reaches the thread
// in every state: between requests, inside a dialog's modal loop, inside a box
// nested in a dialog, inside the system's own loops (moving a window); and it
// survives the desktop switch, which destroys windows but not the thread's
// queue. A message hook of the GUI thread, which sees every message any of these
// loops takes, turns it into the cancel.
//
// The same hook has each modal dialog painted whole as soon as it is shown:
// its loop's first message paints the dialog and all its controls at once.
#pragma once

#include <cstdint>

class CEvent;

// GUI thread: from once the toolkit is up until the request loop has ended.
// quit is the service's quit event.
void StartModalShutdown(CEvent* quit);
void StopModalShutdown();

// GUI thread, after the GUI thread before it was cut off (terminated): lets go
// of that thread's dialogs, hook and modal loop without touching them. Its hook
// went with it, and the hook's handle is never used again: by now it may name
// another.
void ForgetModalShutdown();

// GUI thread: true when the shut-down ended or refused a dialog since the last
// call.
bool TakeModalShutdownCancel();

// GUI thread: a thread with hooks cannot change its desktop; the desktop switch
// takes the message hook off for the move and puts it back after it.
void RemoveModalShutdownHook();
void RestoreModalShutdownHook();

// Any thread, once the quit is set: wakes the GUI thread so that it ends its
// dialogs. Nothing happens when the thread has no queue or has ended.
void WakeForModalShutdown(uint32_t guiThreadId);
