#include "RetryTimeout.h"

#include "CountdownSetting.h"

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

    // A count the dialog would take as negative could never run out, so it
    // means no countdown as well.
    uint32_t seconds = 0;
    if (ReadCountdownSeconds(kBiometricsKey, kRetryTimeoutValue, &seconds) && seconds <= INT_MAX)
        g_retryTimeout = seconds;
    g_retryTimeoutRead = true;
    return g_retryTimeout;
}
