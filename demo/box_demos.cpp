// The library's message boxes: questions, errors and the biometric retries.
#include <cstdio>

#include "Demo.h"
#include "kvdlg1.h"

namespace {

// The dialog call is an argument of Report, so the box has been shown and closed before anything
// is printed. The status appears as eight hex digits whatever it is, success or failure.
void Report(const char* what, uint32_t status)
{
    std::printf("%s returned 0x%08X\n", what, status);
}

// The constructor of each registration here runs before wmain and only stores the lambda; the box
// appears when wmain calls run. The first string is the word typed on the command line, so it must
// differ from the names in the other demo files as well: of two equal names, wmain takes the one
// registered last.
const DemoRegistration kLocked{{L"locked", L"tells that a token is locked", [] {
    Report("DLG_ShowLockedDialog", DLG_ShowLockedDialog("Demo Token"));
}}};
const DemoRegistration kUnlock{{L"unlock", L"asks whether to unlock the token", [] {
    Report("DLG_ShowUnlockTokenDialog", DLG_ShowUnlockTokenDialog());
}}};
const DemoRegistration kTransport{{L"transport-pin", L"asks whether to change the transport PIN", [] {
    Report("DLG_AskChangeTransportPIN", DLG_AskChangeTransportPIN());
}}};
const DemoRegistration kUnexpire{{L"expiring-pin", L"asks whether to change a PIN that expires soon", [] {
    Report("DLG_AskEarlyUnexpirePin", DLG_AskEarlyUnexpirePin(7));
}}};
const DemoRegistration kDelete{{L"delete-certificate", L"asks whether an application may delete a certificate", [] {
    Report("DLG_ShowConfirmDeleteCertificate",
           DLG_ShowConfirmDeleteCertificate("Demo Token", "Mail Client", L"Alice Example", L"Example Issuing CA",
                                            L"2025-01-01", L"2027-12-31"));
}}};
const DemoRegistration kCrFailed{{L"cr-unblock-failed", L"tells that the off-line unblock failed", [] {
    Report("DLG_ShowCRUnblockFailed", DLG_ShowCRUnblockFailed());
}}};
const DemoRegistration kPukLocked{{L"puk-locked", L"tells that the PUK is locked", [] {
    Report("DLG_ShowPUKIsLocked", DLG_ShowPUKIsLocked());
}}};
const DemoRegistration kBioError{{L"bio-error", L"a biometric status with tries left, offering a retry", [] {
    // In ISO 7816-4 a status word 63CX carries a counter in its last digit, so 0x63C2 reads as two
    // tries left.
    Report("DLG_ShowSupertokenError", DLG_ShowSupertokenError(0x63C2));
}}};
const DemoRegistration kAuthRetry{{L"auth-retry", L"asks whether to retry the biometric authentication", [] {
    Report("DLG_AuthFailRetryDialog", DLG_AuthFailRetryDialog());
}}};
const DemoRegistration kEnrolRetry{{L"enrol-retry", L"asks whether to retry the fingerprint enrolment", [] {
    Report("DLG_EnrolFailRetryDialog", DLG_EnrolFailRetryDialog());
}}};

} // namespace
