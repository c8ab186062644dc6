// The PIN change family: change the PIN, the transport PIN, unblock with the
// PUK, and the change under a PIN policy with its traffic lights.
#include "Demo.h"
#include "kvdlg1.h"

#include <cstdio>

namespace {

uint32_t Run(uint32_t (*show)(const ChangePinArgs*, ChangePinOutput*), const ChangePinArgs& args)
{
    char oldPin[32];
    char newPin[32];
    ChangePinOutput out = {oldPin, sizeof oldPin, newPin, sizeof newPin};
    const uint32_t status = show(&args, &out);
    if (status == KVDLG1_OK)
        std::printf("0x%08X: first code of %u bytes, new PIN of %u bytes\n", status, out.oldPinLength,
                    out.newPinLength);
    else
        std::printf("0x%08X\n", status);
    return status;
}

// A first failure reported, so the failure lines show.
void ShowChangePin()
{
    const ChangePinArgs args = {"Demo Token", 4, 8, 0, 0, 1, 0, nullptr};
    std::printf("DLG_ShowChangePinDialog: ");
    Run(DLG_ShowChangePinDialog, args);
}

void ShowChangeTransportPin()
{
    const ChangePinArgs args = {"Demo Token", 6, 8, 1, 0, 0, 0, nullptr};
    std::printf("DLG_ShowChangeTransportPIN: ");
    Run(DLG_ShowChangeTransportPIN, args);
}

// The last try of the PUK.
void ShowUnblockThroughPuk()
{
    const ChangePinArgs args = {"Demo Token", 0, 0, 0, 1, 0, 0, nullptr};
    std::printf("DLG_ShowUnblockThroughPUK: ");
    Run(DLG_ShowUnblockThroughPUK, args);
}

// A policy that shows every light colour while typing: "1234" breaks the
// distance rule, "abcdef" the class rule, "a1b2c3" meets both; the history is
// checked by the token alone (yellow), the restriction is switched off.
void ShowChangePolicedPin()
{
    static const uint8_t forbidden[] = {'#', '%', '&'};
    static const PinCharacterSet characters = {sizeof forbidden, forbidden};
    PinPolicyRecord record = {};
    record.checks = 1 | 2 | 4;
    record.distance = 1;
    record.distanceSequenceMode = 1;
    record.minClasses = 2;
    record.minMembers = 1;
    record.minLength = 6;
    record.classMask = 1 | 2 | 4;
    record.similarityThreshold = 6;
    record.historySize = 5;
    record.characterSet = &characters;
    const PinPolicySource policy = {3, &record};
    const ChangePinArgs args = {"Demo Token", 6, 12, 1, 0, 0, 1, &policy};
    std::printf("DLG_ShowChangePolicedPinDialog: ");
    Run(DLG_ShowChangePolicedPinDialog, args);
}

const DemoRegistration kChange{{L"change-pin", L"changes a PIN (after a failure)", ShowChangePin}};
const DemoRegistration kTransport{{L"change-transport-pin", L"changes the transport PIN", ShowChangeTransportPin}};
const DemoRegistration kUnblock{{L"unblock-puk", L"unblocks a PIN with the PUK (last try)", ShowUnblockThroughPuk}};
const DemoRegistration kPoliced{
    {L"policed-pin", L"changes a PIN under a PIN policy, with traffic lights", ShowChangePolicedPin}};

} // namespace
