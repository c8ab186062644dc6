/*
 * Reads one number of seconds from the registry and leaves the caller's variable untouched unless
 * the read succeeds.
 */
#include "CountdownSetting.h"

#include "Registry.h"

bool ReadCountdownSeconds(const wchar_t* key, const wchar_t* name, uint32_t* seconds)
{
    HKEY opened = nullptr;
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, key, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    uint32_t type = 0;
    uint32_t value = 0;
    uint32_t size = sizeof value;
    // A shorter value, or one of another type, is refused even when the query succeeds.
    const bool read = QueryRegistryValue(opened, name, &type, &value, &size) == ERROR_SUCCESS &&
                      type == REG_DWORD && size == sizeof value;
    CloseRegistryKey(opened);
    if (read)
        *seconds = value;
    return read;
}
