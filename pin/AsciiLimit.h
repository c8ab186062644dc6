// "LimitPinToAscii": whether a new PIN (and its confirmation) may hold only
// ASCII characters. Read by the dialogs that take a new PIN; the field of an old
// PIN, a transport PIN or a PUK is never limited.
#pragma once

// Read anew on each call from HKEY_LOCAL_MACHINE "SOFTWARE\Orvanta\Kelvora\2.0"
// (32-bit view). A REG_DWORD read whole gives its value (non-zero limits); a key
// that exists without the value does not limit; a key that cannot be opened,
// and a value of another type or size, or one that cannot be read, limit.
bool IsNewPinLimitedToAscii();
