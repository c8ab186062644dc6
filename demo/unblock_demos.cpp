// The unblock dialogs: choosing the unblock method, and the off-line unblock
// by challenge and response.
#include "Demo.h"
#include "kvdlg1.h"

#include <cstdio>

namespace {

// Codes 1, 7 (unknown to the library, no entry) and 0.
const uint32_t kAlgorithms[] = {1, 7, 0};

// Method and index mean something only with KVDLG1_OK, so other statuses are printed alone. The
// index is a position, not an algorithm code: element 2 of kAlgorithms holds code 0.
void ReportMethod(const char* what, uint32_t status, uint32_t method, uint32_t index)
{
    if (status == KVDLG1_OK)
        std::printf("%s: 0x%08X, method %u, algorithm position %u\n", what, status, method, index);
    else
        std::printf("%s: 0x%08X\n", what, status);
}

void ShowUnblockMethod()
{
    uint32_t method = 0, index = 0;
    // The call needs its own statement. ReportMethod takes method and index by value, and as the
    // order of evaluating arguments is not fixed, a nested call could fill them after they were
    // copied.
    const uint32_t status = DLG_ShowSelectUnblockMethod(0, kAlgorithms, 3, &method, &index);
    ReportMethod("DLG_ShowSelectUnblockMethod", status, method, index);
}

void ShowUnblockMethodCrOnly()
{
    uint32_t method = 0, index = 0;
    const uint32_t status = DLG_ShowSelectUnblockMethod(1, kAlgorithms, 3, &method, &index);
    ReportMethod("DLG_ShowSelectUnblockMethod (challenge and response only)", status, method, index);
}

// A challenge of 8 bytes; the response has 8 bytes too.
void ShowUnblockThroughCR()
{
    const uint8_t challenge[8] = {0x3A, 0x91, 0x0C, 0xF4, 0x7E, 0x25, 0xB8, 0x6D};
    const CRUnblockArgs args = {"Demo Token", "KV2000427315", challenge, sizeof challenge, 8, 4, 8};
    // The array has the 8 bytes that args announces for the response. A PIN that fills all 8
    // characters of newPin leaves no room for a terminating zero, so go by newPinLength and do not
    // treat newPin as a string.
    uint8_t response[8];
    char newPin[8];
    CRUnblockOutput out = {response, sizeof response, newPin, sizeof newPin};
    const uint32_t status = DLG_ShowUnblockThroughCR(&args, &out);
    if (status == KVDLG1_OK)
        std::printf("DLG_ShowUnblockThroughCR: 0x%08X, response of %u bytes, new PIN of %u bytes\n", status,
                    out.responseLength, out.newPinLength);
    else
        std::printf("DLG_ShowUnblockThroughCR: 0x%08X\n", status);
}

const DemoRegistration kMethod{
    {L"unblockmethod", L"asks how to unblock a PIN (PUK or challenge and response)", ShowUnblockMethod}};
// Shows the same dialog as unblockmethod; only the first argument, 1 instead of 0, differs.
const DemoRegistration kMethodCrOnly{
    {L"unblockmethodcr", L"asks for the challenge-response algorithm only", ShowUnblockMethodCrOnly}};
const DemoRegistration kChallenge{
    {L"unblockcr", L"unblocks a PIN off-line by challenge and response", ShowUnblockThroughCR}};

} // namespace
