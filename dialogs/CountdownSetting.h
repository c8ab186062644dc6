// The countdown lengths of the library's dialogs, stored in the registry as a
// number of seconds.
#pragma once

#include <cstdint>

// Reads HKEY_LOCAL_MACHINE key, value name; true when it holds a REG_DWORD of
// exactly 4 bytes, which is then in seconds. Anything else counts as absent.
bool ReadCountdownSeconds(const wchar_t* key, const wchar_t* name, uint32_t* seconds);
