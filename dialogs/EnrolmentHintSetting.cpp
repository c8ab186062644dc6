/*
 * Keeps one on/off value in the registry. Each call opens and closes the key itself and nothing is
 * cached, so a change made elsewhere is seen at the next read.
 */
#include "EnrolmentHintSetting.h"

#include "Registry.h"

#include <cstdint>

namespace {

constexpr const wchar_t* kValue = L"ShowEnrolmentHint";

} // namespace

bool IsEnrolmentHintEnabled()
{
    HKEY key = nullptr;
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_READ, &key) != ERROR_SUCCESS)
        return true;
    uint32_t value = 0;
    uint32_t size = sizeof value;
    const uint32_t status = QueryRegistryValue(key, kValue, nullptr, &value, &size);
    CloseRegistryKey(key);
    // The status must count as well: value is still 0 when nothing was read, and would then hide
    // the hint.
    return status != ERROR_SUCCESS || value != 0;
}

bool CanStoreEnrolmentHint()
{
    HKEY key = nullptr;
    // Opening the key for writing is the whole test; the value stays untouched.
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    CloseRegistryKey(key);
    return true;
}

bool SetShowEnrolmentHint(bool show)
{
    HKEY key = nullptr;
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const uint32_t value = show ? 1 : 0;
    const uint32_t written = SetRegistryValue(key, kValue, REG_DWORD, &value, sizeof value);
    CloseRegistryKey(key);
    return written == ERROR_SUCCESS;
}
