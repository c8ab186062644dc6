// The launcher of the signature PIN requests (DLG_ShowLegalPinDialog,
// DLG_ShowLegalPinDialogEx).
#include "Launchers.h"
#include "LegalSignatureDialog.h"
#include "PinRequest.h"

bool HandleLegalPinEntry(CMessage* message)
{
    return HandlePinRequest<CLegalSignatureDialog>(message, kMsgLegalPinEntry, kMsgLegalPinEntryEx);
}
