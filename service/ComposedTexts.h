// The question and error texts that the exports compose on the caller's thread
// from translated pieces and untranslated separators.
#pragma once

#include <wx/string.h>

#include <cstdint>

wxString ComposeUnlockTokenQuestion();
wxString ComposeChangeTransportPinQuestion();
wxString ComposeEarlyUnexpireQuestion(uint32_t days);
wxString ComposeConfirmDeleteCertificate(const char* label, const char* application, const wchar_t* issuedTo,
                                         const wchar_t* issuedBy, const wchar_t* validFrom, const wchar_t* validTo);
wxString ComposeCrUnblockFailed();
wxString ComposePukIsLocked();
