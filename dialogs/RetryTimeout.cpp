#include "RetryTimeout.h"

#include "Registry.h"

#include <climits>

uint32_t g_retryTimeout = 0;
bool g_retryTimeoutRead = false;

namespace {

const wchar_t kBiometricsKey[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Biometrics";
const wchar_t kRetryTimeoutValue[] = L"Automatic retry timeout";

} // namespace

uint32_t GetAutomaticRetryTimeout()
{
    if (g_retryTimeoutRead)
        return g_retryTimeout;

    HKEY key = nullptr;
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, kBiometricsKey, KEY_READ, &key) == ERROR_SUCCESS) {
        uint32_t type = 0;
        uint32_t seconds = 0;
        uint32_t size = sizeof seconds;
        // Only a number of seconds counts; a count the dialog would take as
        // negative could never run out, so it means no countdown as well.
        if (QueryRegistryValue(key, kRetryTimeoutValue, &type, &seconds, &size) == ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof seconds && seconds <= INT_MAX)
            g_retryTimeout = seconds;
        CloseRegistryKey(key);
    }
    g_retryTimeoutRead = true;
    return g_retryTimeout;
}
