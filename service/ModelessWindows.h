// The library's modeless windows (PIN-pad prompts, the biometric notice, the
// key-generation notice) outlive the request that showed them. When the GUI
// thread's loop has ended, the frame takes each kind down before the toolkit
// ends: its windows are destroyed, its globals cleared and its desktop switch
// ended, so that a new service starts clean. GUI thread only.
#pragma once

#include <cstdint>

void TakeDownPinPadPrompts();
void TakeDownKeyGenNotice();
void TakeDownBioNotice();

// All of them, the prompts first, then the key-generation notice (which may
// stand over the biometric notice), then the biometric notice.
void TakeDownModelessWindows();

// A GUI thread that was cut off (terminated) while the toolkit was up leaves
// the toolkit running, and the next GUI thread cleans it up before it starts
// its own; that clean-up deletes the dead thread's windows. Before it, each
// kind forgets its windows without touching them, and its desktop switch
// without undoing it.
void ForgetPinPadPrompts();
void ForgetKeyGenNotice();
void ForgetBioNotice();

// All of them, and what the frame holds of the dead thread: its desktop
// switches (dropped first, so that the notices' switches do nothing as they
// go), the modal shut-down's dialogs and hook, the parent window and its
// wrappers, the thread's timers, the cached pictures, and what a desktop move
// had set aside.
void ForgetCutOffThread(uint32_t deadThread);
