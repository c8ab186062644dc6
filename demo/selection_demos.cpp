// Token selection and digital ID selection.
#include "Demo.h"
#include "kvdlg1.h"

#include <cstdio>

namespace {

void ShowTokens()
{
    // The numbers start at 101, well away from the list positions 0 to 2, so the printed value
    // cannot be mistaken for a position.
    const TokenListEntry entries[] = {
        {"Demo Token", "0001 2345 6789", 101},
        {"Signature Card", "0002 9876 5432", 102},
        {"Travel Key", "0003 1111 2222", 103},
    };
    // The 3 is written by hand and must follow the number of entries; the same holds for the 3
    // passed with kDigitalIds.
    const TokenListArgs args = {entries, 3};
    uint64_t chosen = 0;
    const uint32_t status = DLG_ShowTokenSelectionDialog(&args, &chosen);
    if (status == KVDLG1_OK)
        std::printf("DLG_ShowTokenSelectionDialog: 0x%08X, token %llu\n", status,
                    static_cast<unsigned long long>(chosen));
    else
        std::printf("DLG_ShowTokenSelectionDialog: 0x%08X\n", status);
}

// The last field holds small integers cast to pointers. They only tell the records apart and point
// to no memory, so they must not be dereferenced.
const DigitalIdRecord kDigitalIds[] = {
    {"alice@corp.example", "2025-01-01 08:00:00", "2027-01-01 08:00:00", reinterpret_cast<void*>(201)},
    {"alice.signing@corp.example", "2025-06-15 12:30:00", "2026-06-15 12:30:00", reinterpret_cast<void*>(202)},
    {"a.example@partner.example", "2024-03-01 00:00:00", "2028-03-01 00:00:00", reinterpret_cast<void*>(203)},
};

void ShowDigitalIds(uint32_t showAlwaysUse, uint32_t autoSelect)
{
    // The 1 after the count is a position from zero, so it names the second record, alice.signing,
    // the one the countdown demo picks by itself.
    const DigitalIdArgs args = {kDigitalIds, 3, 1, "CORP.EXAMPLE", showAlwaysUse, autoSelect};
    DigitalIdResult result = {};
    const uint32_t status = DLG_ShowDigitalIDSelection(&args, &result);
    if (status == KVDLG1_OK)
        std::printf("DLG_ShowDigitalIDSelection: 0x%08X, digital ID %llu, always use %u\n", status,
                    static_cast<unsigned long long>(result.handle), result.alwaysUse);
    else
        std::printf("DLG_ShowDigitalIDSelection: 0x%08X\n", status);
}

const DemoRegistration kTokens{{L"tokens", L"lets the user pick one of three tokens", ShowTokens}};
// The lambdas fix the two flags, since run takes no arguments. Both flags are on here and off in
// the plain demo.
const DemoRegistration kDigitalIdCountdown{
    {L"digital-ids", L"three digital IDs, the second chosen by itself after the countdown; always-use box",
     [] { ShowDigitalIds(1, 1); }}};
const DemoRegistration kDigitalIdPlain{
    {L"digital-ids-plain", L"three digital IDs without countdown or always-use box", [] { ShowDigitalIds(0, 0); }}};

} // namespace
