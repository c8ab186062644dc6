// The library's message boxes: errors, information, questions, the biometric
// retry questions and status messages, and the token-locked message. Each runs
// one message dialog modally over the given parent (which may be null) and is
// gone when the function returns. GUI thread only.
#pragma once

#include <wx/string.h>

#include <cstdint>

class wxWindow;

void ShowErrorMessage(wxWindow* parent, const wxString& text);
void ShowInformationMessage(wxWindow* parent, const wxString& text);
// True when the user answered Yes.
bool AskQuestion(wxWindow* parent, const wxString& text);
// True when the user chose to try again, or the countdown chose it.
bool AskAuthenticationRetry(wxWindow* parent);
bool AskEnrolmentRetry(wxWindow* parent);
void ShowTokenLockedMessage(wxWindow* parent, const wxString& label);
// True when a retry was offered and accepted.
bool ShowBioTokenError(wxWindow* parent, uint32_t status);
