// The launcher of the PIN entry requests (DLG_ShowPinDialog, DLG_ShowPinDialogEx).
#include "Launchers.h"
#include "PinEntryDialog.h"
#include "PinRequest.h"

bool HandlePinEntry(CMessage* message)
{
    return HandlePinRequest<CPinEntryDialog>(message, kMsgPinEntry, kMsgPinEntryEx);
}
