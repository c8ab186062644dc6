// What a biometric token's status word tells the user, and whether trying
// again makes sense.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct BioTokenStatus {
    wxString message; // translated
    bool retry;       // a retry is offered
};

BioTokenStatus DescribeBioTokenStatus(uint32_t status);
