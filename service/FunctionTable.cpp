// The function table handed out by DLG_GetFunctionList.
#define KVDLG1_BUILDING
#include "kvdlg1.h"

namespace {

// The word 14 heads the table; the library never reads it.
const KVDLG1_FUNCTION_LIST kFunctionList = {
    14,
    DLG_ShowPinDialog,
    DLG_ShowLockedDialog,
    DLG_GetTranslationUTF8,
    DLG_GetFunctionList,
    DLG_ShowTokenSelectionDialog,
    DLG_GetTranslationUTF16,
    DLG_GetLocale,
    DLG_ShowSupertokenAuthDlg,
    DLG_ShowSupertokenEnrolDlg,
    DLG_HideSupertokenDlg,
    DLG_AuthFailRetryDialog,
    DLG_EnrolFailRetryDialog,
    DLG_UpdateSuperTokenEnrolDlg,
    DLG_ShowSupertokenError,
    DLG_ShowKeyGenerationProgressDialog,
    DLG_HideKeyGenerationProgressDialog,
    DLG_ShowPinDialogEx,
    DLG_ShowLegalPinDialog,
    DLG_ShowLegalPinDialogEx,
    DLG_ShowConfirmDeleteCertificate,
    DLG_ShowDigitalIDSelection,
    DLG_ShowUnlockTokenDialog,
    DLG_AskChangeTransportPIN,
    DLG_ShowSelectUnblockMethod,
    DLG_ShowUnblockThroughPUK,
    DLG_ShowUnblockThroughCR,
    DLG_ShowChangeTransportPIN,
    DLG_ShowCRUnblockFailed,
    DLG_ShowPUKIsLocked,
    DLG_PinPadShowVerificationDialog,
    DLG_PinPadShowModificationDialog,
    DLG_PinPadHideDialog,
    DLG_PinPadKeyboardInputNextPin,
    DLG_PinPadKeyboardInputCancel,
    DLG_PinPadKeyboardInputTimeout,
    DLG_PinPadKeyboardInputAccept,
    DLG_PinPadKeyboardInputAddChar,
    DLG_PinPadKeyboardInputDelChar,
    DLG_PinPadKeyboardInputClearChars,
    DLG_PinPadKeyboardInputShouldAbort,
    DLG_Finalize,
    DLG_SetParameter,
    DLG_GetParameter,
    DLG_PinPadShowLegalVerificationDialog,
    DLG_PinPadShowNoPinVerificationDialog,
    DLG_PinPadShowLegalNoPinVerificationDialog,
    DLG_AskEarlyUnexpirePin,
    DLG_ShowChangePinDialog,
    DLG_ShowChangePolicedPinDialog,
};

} // namespace

// The initializer fills the members of KVDLG1_FUNCTION_LIST by position, so its order must follow
// the declaration of that struct. Two entries with the same signature can change places and still
// compile, and a caller would then reach the wrong dialog through the table. DLG_GetFunctionList
// is itself one of the entries, so a caller that holds the table can ask for it again.
const KVDLG1_FUNCTION_LIST* DLG_GetFunctionList(void)
{
    // The table has static storage: each call returns the same address, nothing is allocated, and
    // the caller must not free it. The pointer is good only while the library stays loaded.
    return &kFunctionList;
}
