// The launchers, in the order in which the service offers requests to them.
#pragma once

#include "Message.h"

bool HandleMessageBox(CMessage* message);
bool HandleBioNotice(CMessage* message);
bool HandleTokenSelection(CMessage* message);
bool HandlePinEntry(CMessage* message);
bool HandleTranslation(CMessage* message);
bool HandleEnrolmentHint(CMessage* message);
bool HandleKeyGenNotice(CMessage* message);
bool HandleLegalPinEntry(CMessage* message);
bool HandleDigitalIdSelection(CMessage* message);
bool HandleUnblockMethod(CMessage* message);
bool HandleChangePin(CMessage* message);
bool HandleUnblockThroughCR(CMessage* message);
bool HandlePinPad(CMessage* message);
