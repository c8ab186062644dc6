// The library's modeless windows (PIN-pad prompts, the biometric notice, the
// key-generation notice) outlive the request that showed them. When the GUI
// thread's loop has ended, the frame takes each kind down before the toolkit
// ends: its windows are destroyed, its globals cleared and its desktop switch
// ended, so that a new service starts clean. GUI thread only.
#pragma once

void TakeDownPinPadPrompts();
void TakeDownKeyGenNotice();
void TakeDownBioNotice();

// All of them, the prompts first, then the key-generation notice (which may
// stand over the biometric notice), then the biometric notice.
void TakeDownModelessWindows();
