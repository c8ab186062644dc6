/*
 * Shows the library's message boxes and answers the requests that ask for them. HandleMessageBox
 * chooses the box by the message id, reads the parameter as wide text, a UTF-8 label or a pointer
 * to a status, and stores a yes or no in the reply where the box asks something. The functions it
 * calls settle title, text, icon and countdown, and RunBox then blocks until the user or the
 * countdown ends the dialog.
 */
#include "MessageBoxes.h"

#include "BioTokenStatus.h"
#include "DesktopSwitch.h"
#include "Launchers.h"
#include "MessageDialog.h"
#include "MessageIds.h"
#include "ParentWindow.h"
#include "RetryTimeout.h"
#include "Translate.h"

#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include <memory>

namespace {

// Runs the box modally and deletes it at once: the request loop does no idle
// processing, so a deferred deletion would leave it behind.
int RunBox(wxWindow* parent, const wxString& title, const wxString& message, long style, int countdown = 0)
{
    std::unique_ptr<CMessageDialog> box(new CMessageDialog(parent, title, message, style, countdown));
    return box->ShowModal();
}

// The cast keeps the value: GetAutomaticRetryTimeout takes over a count only up to INT_MAX and
// otherwise stays at 0, which means no countdown.
int RetryCountdown()
{
    return static_cast<int>(GetAutomaticRetryTimeout());
}

wxString WideText(uint64_t param)
{
    const wchar_t* text = reinterpret_cast<const wchar_t*>(param);
    return text ? wxString(text) : wxString();
}

// Text that is not valid UTF-8 reads as empty, as does a null label.
wxString Utf8Text(uint64_t param)
{
    const char* text = reinterpret_cast<const char*>(param);
    return text ? wxString::FromUTF8(text) : wxString();
}

} // namespace

void ShowErrorMessage(wxWindow* parent, const wxString& text)
{
    RunBox(parent, Tr("Error"), text, wxICON_ERROR);
}

void ShowInformationMessage(wxWindow* parent, const wxString& text)
{
    RunBox(parent, Tr("Information"), text, wxICON_INFORMATION);
}

bool AskQuestion(wxWindow* parent, const wxString& text)
{
    return RunBox(parent, Tr("Question"), text, wxICON_QUESTION) == wxID_OK;
}

bool AskAuthenticationRetry(wxWindow* parent)
{
    // Both icon bits matter: the dialog tests the error bit first and so shows the error icon,
    // while the question bit gives Yes and No and lets the countdown run.
    return RunBox(parent, Tr("Authentication failed"),
                  Tr("Authentication to the Lumetra Bio Token failed!\nWould you like to try again?"),
                  wxICON_QUESTION | wxICON_ERROR, RetryCountdown()) == wxID_OK;
}

bool AskEnrolmentRetry(wxWindow* parent)
{
    return RunBox(parent, Tr("Enrolment failed"),
                  Tr("Enrolment of (new) fingerprint(s) on the Lumetra Bio Token failed!\nWould you like to try "
                     "again?"),
                  wxICON_QUESTION | wxICON_ERROR, RetryCountdown()) == wxID_OK;
}

void ShowTokenLockedMessage(wxWindow* parent, const wxString& label)
{
    wxString name = label;
    // Trailing blanks would otherwise stand between the label and its closing quote.
    name.Trim(true);
    RunBox(parent, Tr("Token locked"),
           wxString::Format(TrFormat("The token \"%s\" is locked.\nPlease use the token manager to unlock it,\nor "
                                     "contact your system administrator."),
                            name),
           wxICON_ERROR);
}

bool ShowBioTokenError(wxWindow* parent, uint32_t status)
{
    const BioTokenStatus described = DescribeBioTokenStatus(status);
    // With no retry on offer there is a lone OK button, and the wxID_OK it returns must not read
    // as a wish to try again.
    if (!described.retry) {
        RunBox(parent, Tr("Error"), described.message, wxICON_ERROR);
        return false;
    }
    const wxString message = described.message + Tr("\n\nWould you like to try again?");
    return RunBox(parent, Tr("Error"), message, wxICON_QUESTION | wxICON_ERROR, RetryCountdown()) == wxID_OK;
}

bool HandleMessageBox(CMessage* message)
{
    const uint32_t id = message->GetId();
    if (id < kMsgError || id > kMsgTokenLocked)
        return false;

    // Stands until the function returns; RunBox has deleted its dialog by then, so no box outlives
    // the switch.
    CDesktopSwitch desktop("winsta0", nullptr);
    wxWindow* parent = g_parentWindow;
    const uint64_t param = message->GetParam();
    bool answer = false;
    switch (id) {
    case kMsgError:
        ShowErrorMessage(parent, WideText(param));
        return true;
    case kMsgInformation:
        ShowInformationMessage(parent, WideText(param));
        return true;
    case kMsgTokenLocked:
        ShowTokenLockedMessage(parent, Utf8Text(param));
        return true;
    case kMsgQuestion:
        answer = AskQuestion(parent, WideText(param));
        break;
    case kMsgBioTokenError: {
        const uint32_t* status = reinterpret_cast<const uint32_t*>(param);
        // A null pointer reads as status 0.
        answer = ShowBioTokenError(parent, status ? *status : 0);
        break;
    }
    case kMsgAuthenticationRetry:
        answer = AskAuthenticationRetry(parent);
        break;
    case kMsgEnrolmentRetry:
        answer = AskEnrolmentRetry(parent);
        break;
    }
    // The messages without an answer have returned above and leave the reply untouched; with a
    // null reply the answer is dropped.
    if (auto* flag = static_cast<FlagReply*>(message->GetReply()))
        *flag = answer ? 1 : 0;
    return true;
}
