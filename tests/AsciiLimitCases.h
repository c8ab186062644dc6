// The outcomes of "LimitPinToAscii" that every dialog taking a new PIN must
// follow, as one table, and the set-up of each in the process's own machine
// registry.
#pragma once

#include "support/Registry.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace kvtest {

struct AsciiLimitCase {
    const char* what;
    bool key;   // the settings key exists
    DWORD type; // 0: no value
    std::vector<uint8_t> value;
    bool limited; // new PINs take ASCII characters only
};

inline const std::vector<AsciiLimitCase>& AsciiLimitCases()
{
    static const std::vector<AsciiLimitCase> cases = {
        {"no settings key", false, 0, {}, true},
        {"the key without the value", true, 0, {}, false},
        {"0", true, REG_DWORD, {0, 0, 0, 0}, false},
        {"1", true, REG_DWORD, {1, 0, 0, 0}, true},
        {"0x100: only non-zero counts", true, REG_DWORD, {0, 1, 0, 0}, true},
        {"REG_SZ \"0\": not a number", true, REG_SZ, {'0', 0, 0, 0}, true},
        {"REG_BINARY of four zero bytes", true, REG_BINARY, {0, 0, 0, 0}, true},
        {"a REG_DWORD of two bytes", true, REG_DWORD, {0, 0}, true},
    };
    return cases;
}

inline void ApplyAsciiLimit(const AsciiLimitCase& c, PrivateMachineSettings& settings)
{
    if (c.key)
        settings.CreateKey();
    if (c.type)
        settings.SetValue(L"LimitPinToAscii", c.type, c.value.data(), static_cast<DWORD>(c.value.size()));
}

} // namespace kvtest
