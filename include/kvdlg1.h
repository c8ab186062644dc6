/*
 * kvdlg1.h - interface of kvdlg1.dll, the user dialogs of the token middleware.
 *
 * Every export runs its dialog on the library's own GUI thread and blocks the
 * calling thread until the dialog is done. Texts passed as char* are UTF-8,
 * texts passed as wchar_t* are UTF-16. PINs and responses come back as bytes
 * without a terminator; the length field of the buffer holds the capacity on
 * entry and the number of bytes written after success.
 *
 * The structures are laid out naturally for x64; flags are u8 (not bool).
 */
#ifndef KVDLG1_H
#define KVDLG1_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifdef KVDLG1_BUILDING
#define KVDLG1_API __declspec(dllexport)
#else
#define KVDLG1_API __declspec(dllimport)
#endif

/* Status codes of the dialog, notice and translation exports. */
#define KVDLG1_OK                 0x00000000u
#define KVDLG1_E_NOT_DELIVERED    0x80003000u /* request not delivered, exception, or (PIN change,
                                                  challenge-response) an answer did not fit */
#define KVDLG1_E_NOT_CONFIRMED    0x80003001u /* cancelled, not confirmed, or (PIN entry) the PIN did not fit */
#define KVDLG1_E_BUFFER_TOO_SMALL 0x80003002u /* translation buffer too small; size holds the need */

/* Dialog results stored in reply blocks. */
#define KVDLG1_RESULT_OK       5100u
#define KVDLG1_RESULT_CANCEL   5101u
#define KVDLG1_RESULT_TOO_LONG 0xFFFFFFFEu

/* ---- PIN entry --------------------------------------------------------- */

typedef struct PinDialogArgs {
    const char* label;   /* token label; NULL reads as empty */
    uint32_t minLen;     /* minimum PIN length in UTF-8 bytes */
    uint32_t maxLen;     /* maximum PIN length in UTF-8 bytes */
    uint8_t noFailures;  /* no failed attempt to report */
    uint8_t finalTry;    /* one try is left */
    uint8_t firstPrompt; /* "previously entered incorrectly" rather than "PIN incorrect" */
} PinDialogArgs;

typedef struct PinDialogArgsEx {
    const char* label;
    uint32_t minLen;
    uint32_t maxLen;
    uint8_t firstPrompt;
    uint32_t maxTries;
    uint32_t triesLeft;
} PinDialogArgsEx;

typedef struct PinBuffer {
    uint8_t* data;   /* receives the PIN bytes, no terminator */
    uint32_t length; /* in: capacity of data; out (after OK): bytes written */
} PinBuffer;

typedef struct PinReply {
    PinBuffer* pin;
    uint32_t result;
} PinReply;

/* ---- PIN policy -------------------------------------------------------- */

typedef struct PinCharacterSet {
    uint32_t length;
    const uint8_t* characters;
} PinCharacterSet;

typedef struct PinPolicyRecord {
    uint8_t opaqueByte;
    uint8_t checks; /* 1 distance, 2 classes, 4 history, 8 restriction */
    uint8_t distance;
    uint8_t distanceCaseSensitive;
    uint8_t distanceSequenceMode;
    uint8_t minClasses;
    uint8_t minMembers;
    uint8_t minLength;
    uint8_t classMask; /* 1 a-z, 2 A-Z, 4 0-9, 8 punctuation, 16 any other byte */
    uint8_t similarityThreshold;
    uint8_t historySize; /* 255: the maximum available on the card */
    uint8_t similarityIgnoresCase;
    uint8_t thresholdSquared;
    uint8_t exactHistory;
    const PinCharacterSet* characterSet;
    uint8_t offendingCharacter;
    uint8_t restrictionMode; /* non-zero: only the listed bytes are allowed */
    uint32_t opaqueWord;
} PinPolicyRecord;

typedef struct PinPolicySource {
    uint32_t version; /* loaded only when 3 or less */
    const PinPolicyRecord* record;
} PinPolicySource;

/* ---- PIN change family ------------------------------------------------- */

typedef struct ChangePinArgs {
    const char* label;
    uint32_t minLen; /* 0: 4 */
    uint32_t maxLen; /* 0: 8 */
    uint8_t noFailures;
    uint8_t finalTry;
    uint8_t firstPrompt;
    uint8_t policyMode;            /* DLG_ShowChangePolicedPinDialog only */
    const PinPolicySource* policy; /* DLG_ShowChangePolicedPinDialog only */
} ChangePinArgs;

typedef struct ChangePinOutput {
    char* oldPin; /* old PIN, transport PIN or PUK */
    uint32_t oldPinLength;
    char* newPin;
    uint32_t newPinLength;
} ChangePinOutput;

typedef struct ChangePinReply {
    uint32_t result;
    ChangePinOutput* output;
} ChangePinReply;

/* ---- Off-line unblock by challenge and response ------------------------ */

typedef struct CRUnblockArgs {
    const char* label;        /* NULL reads as empty */
    const char* serial;       /* NULL reads as empty */
    const uint8_t* challenge; /* NULL reads as empty, whatever the length */
    uint32_t challengeLength;
    uint32_t responseLength; /* bytes the response must have */
    uint32_t minPinLength;   /* 0: no minimum */
    uint32_t maxPinLength;   /* 0: no maximum */
} CRUnblockArgs;

typedef struct CRUnblockOutput {
    uint8_t* response;
    uint32_t responseLength;
    char* newPin;
    uint32_t newPinLength;
} CRUnblockOutput;

typedef struct CRUnblockReply {
    uint32_t result;
    CRUnblockOutput* output;
} CRUnblockReply;

/* ---- PIN pad ----------------------------------------------------------- */

typedef void* PinPadHandle;

/* ---- Token and digital ID selection ------------------------------------ */

typedef struct TokenListEntry {
    const char* first;
    const char* second;
    uint64_t clientData;
} TokenListEntry;

typedef struct TokenListArgs {
    const TokenListEntry* entries;
    uint32_t count;
} TokenListArgs;

typedef struct TokenSelectionReply {
    uint64_t selectedData;
    uint32_t result;
} TokenSelectionReply;

typedef struct DigitalIdRecord {
    const char* name;
    const char* validFrom;
    const char* validTo;
    void* handle;
} DigitalIdRecord;

typedef struct DigitalIdArgs {
    const DigitalIdRecord* records;
    uint32_t count;
    uint32_t defaultIndex;
    const char* directoryName;
    uint32_t showAlwaysUse;
    uint32_t autoSelect;
} DigitalIdArgs;

typedef struct DigitalIdResult {
    uint64_t handle;
    uint32_t alwaysUse;
} DigitalIdResult;

typedef struct DigitalIdReply {
    DigitalIdResult* output;
    uint32_t result;
} DigitalIdReply;

/* ---- Unblock method ---------------------------------------------------- */

typedef struct UnblockMethodRequest {
    uint8_t crOnly;
    const uint32_t* algorithms;
    uint32_t count;
} UnblockMethodRequest;

typedef struct UnblockMethodResult {
    uint32_t method; /* 1 PUK, 2 off-line challenge-response */
    uint32_t algorithmIndex;
    uint32_t result;
} UnblockMethodResult;

/* ---- Replies of the message boxes and the translation queries ---------- */

typedef uint8_t FlagReply;

typedef struct TranslationReply {
    uint64_t* size; /* in: capacity in units; out: units needed, terminator included */
    void* buffer;
    uint32_t result;
} TranslationReply;

/* ---- Exports ----------------------------------------------------------- */

KVDLG1_API uint32_t DLG_ShowPinDialog(const PinDialogArgs* args, PinBuffer* pin);
KVDLG1_API uint32_t DLG_ShowPinDialogEx(const PinDialogArgsEx* args, PinBuffer* pin);
KVDLG1_API uint32_t DLG_ShowLegalPinDialog(const PinDialogArgs* args, PinBuffer* pin);
KVDLG1_API uint32_t DLG_ShowLegalPinDialogEx(const PinDialogArgsEx* args, PinBuffer* pin);

KVDLG1_API uint32_t DLG_ShowUnblockThroughPUK(const ChangePinArgs* args, ChangePinOutput* out);
KVDLG1_API uint32_t DLG_ShowChangeTransportPIN(const ChangePinArgs* args, ChangePinOutput* out);
KVDLG1_API uint32_t DLG_ShowChangePinDialog(const ChangePinArgs* args, ChangePinOutput* out);
KVDLG1_API uint32_t DLG_ShowChangePolicedPinDialog(const ChangePinArgs* args, ChangePinOutput* out);
KVDLG1_API uint32_t DLG_ShowUnblockThroughCR(const CRUnblockArgs* args, CRUnblockOutput* out);

KVDLG1_API uint32_t DLG_ShowTokenSelectionDialog(const TokenListArgs* args, uint64_t* chosen);
KVDLG1_API uint32_t DLG_ShowDigitalIDSelection(const DigitalIdArgs* args, DigitalIdResult* result);
/* algorithms: count codes (NULL reads as none); only the known codes 0 and 1 are
   listed, and algorithmIndex counts the listed entries (0xFFFFFFFF: none). */
KVDLG1_API uint32_t DLG_ShowSelectUnblockMethod(uint32_t crOnly, const uint32_t* algorithms, uint32_t count,
                                                uint32_t* method, uint32_t* algorithmIndex);

KVDLG1_API uint32_t DLG_ShowSupertokenAuthDlg(uint32_t* out);
KVDLG1_API uint32_t DLG_ShowSupertokenEnrolDlg(uint32_t* out);
KVDLG1_API uint32_t DLG_UpdateSuperTokenEnrolDlg(void);
KVDLG1_API uint32_t DLG_HideSupertokenDlg(void);
KVDLG1_API uint32_t DLG_ShowKeyGenerationProgressDialog(void);
KVDLG1_API void DLG_HideKeyGenerationProgressDialog(void);

KVDLG1_API uint32_t DLG_ShowLockedDialog(const char* label);
KVDLG1_API uint32_t DLG_ShowUnlockTokenDialog(void);
KVDLG1_API uint32_t DLG_AskChangeTransportPIN(void);
KVDLG1_API uint32_t DLG_AskEarlyUnexpirePin(uint32_t days);
KVDLG1_API uint32_t DLG_ShowConfirmDeleteCertificate(const char* label, const char* application,
                                                     const wchar_t* issuedTo, const wchar_t* issuedBy,
                                                     const wchar_t* validFrom, const wchar_t* validTo);
KVDLG1_API uint32_t DLG_ShowCRUnblockFailed(void);
KVDLG1_API uint32_t DLG_ShowPUKIsLocked(void);
/* The three below return 0 when the user chose to try again and 1 when not. */
KVDLG1_API uint32_t DLG_ShowSupertokenError(uint32_t status);
KVDLG1_API uint32_t DLG_AuthFailRetryDialog(void);
KVDLG1_API uint32_t DLG_EnrolFailRetryDialog(void);

KVDLG1_API uint32_t DLG_GetTranslationUTF8(const char* msgid, char* buffer, uint64_t* size);
KVDLG1_API uint32_t DLG_GetTranslationUTF16(const wchar_t* msgid, wchar_t* buffer, uint64_t* size);
KVDLG1_API uint32_t DLG_GetLocale(wchar_t* buffer, uint64_t* size);

KVDLG1_API bool DLG_PinPadShowVerificationDialog(PinPadHandle* out, bool abortButton);
KVDLG1_API bool DLG_PinPadShowModificationDialog(PinPadHandle* out, bool abortButton);
KVDLG1_API bool DLG_PinPadShowLegalVerificationDialog(PinPadHandle* out, bool abortButton);
KVDLG1_API bool DLG_PinPadShowNoPinVerificationDialog(PinPadHandle* out, bool abortButton);
KVDLG1_API bool DLG_PinPadShowLegalNoPinVerificationDialog(PinPadHandle* out, bool abortButton);
KVDLG1_API void DLG_PinPadHideDialog(PinPadHandle handle);
KVDLG1_API void DLG_PinPadKeyboardInputNextPin(PinPadHandle handle);
KVDLG1_API void DLG_PinPadKeyboardInputCancel(PinPadHandle handle);
KVDLG1_API void DLG_PinPadKeyboardInputTimeout(PinPadHandle handle);
KVDLG1_API void DLG_PinPadKeyboardInputAccept(PinPadHandle handle);
KVDLG1_API void DLG_PinPadKeyboardInputAddChar(PinPadHandle handle);
KVDLG1_API void DLG_PinPadKeyboardInputDelChar(PinPadHandle handle);
KVDLG1_API void DLG_PinPadKeyboardInputClearChars(PinPadHandle handle);
KVDLG1_API bool DLG_PinPadKeyboardInputShouldAbort(PinPadHandle handle);

/* id 0 with size 8: value is the HWND of the caller's window, the parent of later dialogs.
 * Returns 0, 8 (no toolkit window for it) or 87 (another id or size). */
KVDLG1_API uint32_t DLG_SetParameter(uint32_t id, void* value, uint64_t size);
/* No parameter can be read: always 87. */
KVDLG1_API uint32_t DLG_GetParameter(uint32_t id, void* value, uint64_t size);
KVDLG1_API const struct KVDLG1_FUNCTION_LIST* DLG_GetFunctionList(void);
KVDLG1_API void DLG_Finalize(void);

KVDLG1_API void* InitApp(void);
KVDLG1_API void QuitApp(void); /* the same function as DLG_Finalize */
KVDLG1_API void TestApp(void);

/* The table that DLG_GetFunctionList returns: the word 14, then 49 functions. */
typedef struct KVDLG1_FUNCTION_LIST {
    uint64_t tableVersion;
    uint32_t (*ShowPinDialog)(const PinDialogArgs*, PinBuffer*);
    uint32_t (*ShowLockedDialog)(const char*);
    uint32_t (*GetTranslationUTF8)(const char*, char*, uint64_t*);
    const struct KVDLG1_FUNCTION_LIST* (*GetFunctionList)(void);
    uint32_t (*ShowTokenSelectionDialog)(const TokenListArgs*, uint64_t*);
    uint32_t (*GetTranslationUTF16)(const wchar_t*, wchar_t*, uint64_t*);
    uint32_t (*GetLocale)(wchar_t*, uint64_t*);
    uint32_t (*ShowSupertokenAuthDlg)(uint32_t*);
    uint32_t (*ShowSupertokenEnrolDlg)(uint32_t*);
    uint32_t (*HideSupertokenDlg)(void);
    uint32_t (*AuthFailRetryDialog)(void);
    uint32_t (*EnrolFailRetryDialog)(void);
    uint32_t (*UpdateSuperTokenEnrolDlg)(void);
    uint32_t (*ShowSupertokenError)(uint32_t);
    uint32_t (*ShowKeyGenerationProgressDialog)(void);
    void (*HideKeyGenerationProgressDialog)(void);
    uint32_t (*ShowPinDialogEx)(const PinDialogArgsEx*, PinBuffer*);
    uint32_t (*ShowLegalPinDialog)(const PinDialogArgs*, PinBuffer*);
    uint32_t (*ShowLegalPinDialogEx)(const PinDialogArgsEx*, PinBuffer*);
    uint32_t (*ShowConfirmDeleteCertificate)(const char*, const char*, const wchar_t*, const wchar_t*,
                                             const wchar_t*, const wchar_t*);
    uint32_t (*ShowDigitalIDSelection)(const DigitalIdArgs*, DigitalIdResult*);
    uint32_t (*ShowUnlockTokenDialog)(void);
    uint32_t (*AskChangeTransportPIN)(void);
    uint32_t (*ShowSelectUnblockMethod)(uint32_t, const uint32_t*, uint32_t, uint32_t*, uint32_t*);
    uint32_t (*ShowUnblockThroughPUK)(const ChangePinArgs*, ChangePinOutput*);
    uint32_t (*ShowUnblockThroughCR)(const CRUnblockArgs*, CRUnblockOutput*);
    uint32_t (*ShowChangeTransportPIN)(const ChangePinArgs*, ChangePinOutput*);
    uint32_t (*ShowCRUnblockFailed)(void);
    uint32_t (*ShowPUKIsLocked)(void);
    bool (*PinPadShowVerificationDialog)(PinPadHandle*, bool);
    bool (*PinPadShowModificationDialog)(PinPadHandle*, bool);
    void (*PinPadHideDialog)(PinPadHandle);
    void (*PinPadKeyboardInputNextPin)(PinPadHandle);
    void (*PinPadKeyboardInputCancel)(PinPadHandle);
    void (*PinPadKeyboardInputTimeout)(PinPadHandle);
    void (*PinPadKeyboardInputAccept)(PinPadHandle);
    void (*PinPadKeyboardInputAddChar)(PinPadHandle);
    void (*PinPadKeyboardInputDelChar)(PinPadHandle);
    void (*PinPadKeyboardInputClearChars)(PinPadHandle);
    bool (*PinPadKeyboardInputShouldAbort)(PinPadHandle);
    void (*Finalize)(void);
    uint32_t (*SetParameter)(uint32_t, void*, uint64_t);
    uint32_t (*GetParameter)(uint32_t, void*, uint64_t);
    bool (*PinPadShowLegalVerificationDialog)(PinPadHandle*, bool);
    bool (*PinPadShowNoPinVerificationDialog)(PinPadHandle*, bool);
    bool (*PinPadShowLegalNoPinVerificationDialog)(PinPadHandle*, bool);
    uint32_t (*AskEarlyUnexpirePin)(uint32_t);
    uint32_t (*ShowChangePinDialog)(const ChangePinArgs*, ChangePinOutput*);
    uint32_t (*ShowChangePolicedPinDialog)(const ChangePinArgs*, ChangePinOutput*);
} KVDLG1_FUNCTION_LIST;

#ifdef __cplusplus
} /* extern "C" */
#endif

/* x64 layout of the blocks that cross the interface. */
#if defined(__cplusplus)
#define KVDLG1_LAYOUT(cond, what) static_assert(cond, what)
#else
#define KVDLG1_LAYOUT(cond, what) _Static_assert(cond, what)
#endif
#if defined(_WIN64) || defined(__x86_64__)
KVDLG1_LAYOUT(sizeof(PinDialogArgs) == 24 && offsetof(PinDialogArgs, noFailures) == 16 &&
              offsetof(PinDialogArgs, firstPrompt) == 18, "PinDialogArgs");
KVDLG1_LAYOUT(sizeof(PinDialogArgsEx) == 32 && offsetof(PinDialogArgsEx, firstPrompt) == 16 &&
              offsetof(PinDialogArgsEx, maxTries) == 20 && offsetof(PinDialogArgsEx, triesLeft) == 24,
              "PinDialogArgsEx");
KVDLG1_LAYOUT(sizeof(PinBuffer) == 16 && offsetof(PinBuffer, length) == 8, "PinBuffer");
KVDLG1_LAYOUT(sizeof(PinReply) == 16 && offsetof(PinReply, result) == 8, "PinReply");
KVDLG1_LAYOUT(sizeof(PinCharacterSet) == 16 && offsetof(PinCharacterSet, characters) == 8, "PinCharacterSet");
KVDLG1_LAYOUT(sizeof(PinPolicyRecord) == 32 && offsetof(PinPolicyRecord, exactHistory) == 13 &&
              offsetof(PinPolicyRecord, characterSet) == 16 && offsetof(PinPolicyRecord, offendingCharacter) == 24 &&
              offsetof(PinPolicyRecord, restrictionMode) == 25 && offsetof(PinPolicyRecord, opaqueWord) == 28,
              "PinPolicyRecord");
KVDLG1_LAYOUT(sizeof(PinPolicySource) == 16 && offsetof(PinPolicySource, record) == 8, "PinPolicySource");
KVDLG1_LAYOUT(sizeof(ChangePinArgs) == 32 && offsetof(ChangePinArgs, noFailures) == 16 &&
              offsetof(ChangePinArgs, policyMode) == 19 && offsetof(ChangePinArgs, policy) == 24, "ChangePinArgs");
KVDLG1_LAYOUT(sizeof(ChangePinOutput) == 32 && offsetof(ChangePinOutput, oldPinLength) == 8 &&
              offsetof(ChangePinOutput, newPin) == 16 && offsetof(ChangePinOutput, newPinLength) == 24,
              "ChangePinOutput");
KVDLG1_LAYOUT(sizeof(ChangePinReply) == 16 && offsetof(ChangePinReply, output) == 8, "ChangePinReply");
KVDLG1_LAYOUT(sizeof(CRUnblockArgs) == 40 && offsetof(CRUnblockArgs, challengeLength) == 24 &&
              offsetof(CRUnblockArgs, maxPinLength) == 36, "CRUnblockArgs");
KVDLG1_LAYOUT(sizeof(CRUnblockOutput) == 32 && offsetof(CRUnblockOutput, newPin) == 16, "CRUnblockOutput");
KVDLG1_LAYOUT(sizeof(CRUnblockReply) == 16 && offsetof(CRUnblockReply, output) == 8, "CRUnblockReply");
KVDLG1_LAYOUT(sizeof(TokenListEntry) == 24 && offsetof(TokenListEntry, clientData) == 16, "TokenListEntry");
KVDLG1_LAYOUT(sizeof(TokenListArgs) == 16 && offsetof(TokenListArgs, count) == 8, "TokenListArgs");
KVDLG1_LAYOUT(sizeof(TokenSelectionReply) == 16 && offsetof(TokenSelectionReply, result) == 8,
              "TokenSelectionReply");
KVDLG1_LAYOUT(sizeof(DigitalIdRecord) == 32 && offsetof(DigitalIdRecord, handle) == 24, "DigitalIdRecord");
KVDLG1_LAYOUT(sizeof(DigitalIdArgs) == 32 && offsetof(DigitalIdArgs, defaultIndex) == 12 &&
              offsetof(DigitalIdArgs, directoryName) == 16 && offsetof(DigitalIdArgs, autoSelect) == 28,
              "DigitalIdArgs");
KVDLG1_LAYOUT(sizeof(DigitalIdResult) == 16 && offsetof(DigitalIdResult, alwaysUse) == 8, "DigitalIdResult");
KVDLG1_LAYOUT(sizeof(DigitalIdReply) == 16 && offsetof(DigitalIdReply, result) == 8, "DigitalIdReply");
KVDLG1_LAYOUT(sizeof(UnblockMethodRequest) == 24 && offsetof(UnblockMethodRequest, algorithms) == 8 &&
              offsetof(UnblockMethodRequest, count) == 16, "UnblockMethodRequest");
KVDLG1_LAYOUT(sizeof(UnblockMethodResult) == 12 && offsetof(UnblockMethodResult, result) == 8,
              "UnblockMethodResult");
KVDLG1_LAYOUT(sizeof(TranslationReply) == 24 && offsetof(TranslationReply, result) == 16, "TranslationReply");
KVDLG1_LAYOUT(sizeof(FlagReply) == 1, "FlagReply");
KVDLG1_LAYOUT(sizeof(KVDLG1_FUNCTION_LIST) == 8 * 50, "KVDLG1_FUNCTION_LIST");
#endif

#endif /* KVDLG1_H */
