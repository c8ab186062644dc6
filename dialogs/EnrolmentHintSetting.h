// Whether the fingerprint enrolment hint is shown: HKEY_LOCAL_MACHINE
// "SOFTWARE\Orvanta\Kelvora\2.0", value "ShowEnrolmentHint" (REG_DWORD, 0 = do
// not show). Read with read access, so that an administrator's 0 holds for
// every user; written with set-value access. The key is never created here.
#pragma once

// True unless the value reads 0; a missing key or value means show.
bool IsEnrolmentHintEnabled();

// Whether the value can be written (the key exists and may be changed).
bool CanStoreEnrolmentHint();

// Stores 1 for show, 0 otherwise; false when it could not be stored.
bool SetShowEnrolmentHint(bool show);
