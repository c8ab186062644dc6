// The modeless notices: the biometric token notice in both forms with the
// enrolment hint, and the key-generation notice, each with a box over it.
#include <windows.h>

#include <cstdio>
#include <thread>

#include "Demo.h"
#include "kvdlg1.h"

namespace {

void Report(const char* what, uint32_t status)
{
    std::printf("%s returned 0x%08X\n", what, status);
}

// A box that nobody answers within the time is answered by the demo, so that
// the demo also ends on a display that nobody watches.
std::thread AnswerIfNobodyDoes(const wchar_t* title, int button, DWORD milliseconds)
{
    return std::thread([=] {
        for (DWORD waited = 0; waited < milliseconds; waited += 100) {
            Sleep(100);
            if (!FindWindowW(nullptr, title) && waited > 2000)
                return;
        }
        if (HWND box = FindWindowW(nullptr, title)) {
            std::printf("nobody answered \"%ls\"; the demo does\n", title);
            PostMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
        }
    });
}

void Authentication()
{
    uint32_t shown = 0;
    Report("DLG_ShowSupertokenAuthDlg", DLG_ShowSupertokenAuthDlg(&shown));
    Sleep(4000);
    Report("DLG_HideSupertokenDlg", DLG_HideSupertokenDlg());
}

// The hint first (unless turned off), then the notice for scan 1; a failed scan
// asks whether to retry over the notice; scans 2 and 3 follow.
void Enrolment()
{
    uint32_t shown = 0;
    Report("DLG_ShowSupertokenEnrolDlg", DLG_ShowSupertokenEnrolDlg(&shown));
    Sleep(2000);
    std::thread answer = AnswerIfNobodyDoes(L"Enrolment failed", 5100, 20000);
    Report("DLG_EnrolFailRetryDialog", DLG_EnrolFailRetryDialog());
    answer.join();
    for (int scan = 2; scan <= 3; ++scan) {
        Report("DLG_UpdateSuperTokenEnrolDlg", DLG_UpdateSuperTokenEnrolDlg());
        Sleep(2000);
    }
    Report("DLG_HideSupertokenDlg", DLG_HideSupertokenDlg());
}

void KeyGeneration()
{
    Report("DLG_ShowKeyGenerationProgressDialog", DLG_ShowKeyGenerationProgressDialog());
    Sleep(2500);
    std::thread answer = AnswerIfNobodyDoes(L"Question", 5101, 20000);
    Report("DLG_AskChangeTransportPIN", DLG_AskChangeTransportPIN());
    answer.join();
    Sleep(2500);
    DLG_HideKeyGenerationProgressDialog();
    std::printf("DLG_HideKeyGenerationProgressDialog returned\n");
}

const DemoRegistration kAuthentication{
    {L"bio-auth", L"the biometric notice asking to authenticate, for a few seconds", Authentication}};
const DemoRegistration kEnrolment{
    {L"bio-enrol", L"the enrolment hint, then three scans with a retry question over the notice", Enrolment}};
const DemoRegistration kKeyGeneration{
    {L"keygen", L"the key-generation notice for a few seconds, a question over it", KeyGeneration}};

} // namespace
