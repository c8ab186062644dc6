// Seconds that the digital ID selection counts down before it chooses the
// selected digital ID by itself, from the registry, read once per process.
#pragma once

#include <cstdint>

// GUI thread only. A negative value means no countdown.
extern int32_t g_autoSelectTimeout;
extern bool g_autoSelectTimeoutRead;

int32_t GetAutoSelectTimeout();
