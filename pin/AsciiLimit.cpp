/*
 * Reads one machine-wide registry setting and falls back to the stricter answer when it is
 * unclear.
 */
#include "AsciiLimit.h"

#include "Registry.h"

#include <cstdint>

bool IsNewPinLimitedToAscii()
{
    HKEY key = nullptr;
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_READ, &key) != ERROR_SUCCESS)
        return true;
    uint32_t value = 0;
    uint32_t type = 0;
    uint32_t size = sizeof value;
    const uint32_t status = QueryRegistryValue(key, L"LimitPinToAscii", &type, &value, &size);
    CloseRegistryKey(key);
    // Tested before the general status check, which would otherwise turn a missing value into a
    // limit.
    if (status == ERROR_FILE_NOT_FOUND)
        return false;
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return true;
    return value != 0;
}
