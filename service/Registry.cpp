/*
 * Thin wrappers over the Win32 registry calls that return the system's status unchanged; opening a
 * key also picks a view and can retry through the current user's hive.
 */
#include "Registry.h"

uint32_t OpenRegistryKey(HKEY root, const wchar_t* subkey, REGSAM access, HKEY* out)
{
    if (!(access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY)))
        access |= KEY_WOW64_32KEY;
    LSTATUS status = RegOpenKeyExW(root, subkey, 0, access, out);
    // HKEY_CURRENT_USER can stand for another user than the one the thread impersonates;
    // RegOpenCurrentUser opens the hive of the thread's user.
    if (status == ERROR_ACCESS_DENIED && root == HKEY_CURRENT_USER) {
        HKEY hive = nullptr;
        status = RegOpenCurrentUser(access, &hive);
        if (status != ERROR_SUCCESS)
            return static_cast<uint32_t>(status);
        status = RegOpenKeyExW(hive, subkey, 0, access, out);
        RegCloseKey(hive);
    }
    return static_cast<uint32_t>(status);
}

uint32_t CloseRegistryKey(HKEY key)
{
    return static_cast<uint32_t>(RegCloseKey(key));
}

uint32_t QueryRegistryValue(HKEY key, const wchar_t* name, uint32_t* type, void* data, uint32_t* size)
{
    DWORD valueType = 0;
    DWORD bytes = size ? *size : 0;
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &valueType, static_cast<BYTE*>(data), size ? &bytes : nullptr);
    if (type)
        *type = valueType;
    // Written back on failure too: after ERROR_MORE_DATA it holds the bytes needed.
    if (size)
        *size = bytes;
    return static_cast<uint32_t>(status);
}

uint32_t SetRegistryValue(HKEY key, const wchar_t* name, uint32_t type, const void* data, uint32_t size)
{
    return static_cast<uint32_t>(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size));
}
