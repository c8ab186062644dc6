// Seconds that the Yes button of the biometric retry questions counts down
// before it answers by itself, from the registry, read once per process.
#pragma once

#include <cstdint>

// GUI thread only.
extern uint32_t g_retryTimeout;
extern bool g_retryTimeoutRead;

// 0 means no countdown.
uint32_t GetAutomaticRetryTimeout();
