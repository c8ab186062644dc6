#include "AutoSelectTimeout.h"

#include "CountdownSetting.h"

#include <climits>

int32_t g_autoSelectTimeout = 5;
bool g_autoSelectTimeoutRead = false;

namespace {

const wchar_t kCspKey[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\CSP";
const wchar_t kTimeoutValue[] = L"Automatic default selection timeout";

} // namespace

int32_t GetAutoSelectTimeout()
{
    if (g_autoSelectTimeoutRead)
        return g_autoSelectTimeout;

    // A count above the largest positive one would never run down to zero:
    // no countdown.
    uint32_t seconds = 0;
    if (ReadCountdownSeconds(kCspKey, kTimeoutValue, &seconds))
        g_autoSelectTimeout = seconds <= INT_MAX ? static_cast<int32_t>(seconds) : -1;
    g_autoSelectTimeoutRead = true;
    return g_autoSelectTimeout;
}
