/*
 * Puts together the message texts of several token dialogs from translated pieces and the caller's
 * values. Texts with placeholders go through TrFormat and wxString::Format, fixed ones through Tr
 * alone. The caller's strings pass through FromCaller and enter as arguments, never as the format,
 * so a percent sign in a label is printed as it stands.
 */
#include "ComposedTexts.h"

#include "Translate.h"

namespace {

// A null pointer reads as empty, and so does text that is not valid UTF-8, because FromUTF8 then
// returns an empty string.
wxString FromCaller(const char* utf8)
{
    return utf8 ? wxString::FromUTF8(utf8) : wxString();
}

wxString FromCaller(const wchar_t* text)
{
    return text ? wxString(text) : wxString();
}

} // namespace

wxString ComposeUnlockTokenQuestion()
{
    return Tr("This token is locked, would you like to unlock it?");
}

wxString ComposeChangeTransportPinQuestion()
{
    return Tr("This token still has a transport PIN.\nWould you like to change it?");
}

wxString ComposeEarlyUnexpireQuestion(uint32_t days)
{
    return wxString::Format(
        TrFormat("The PIN on this token is about to expire in %d days.\nWould you like to change it now ?"),
        static_cast<int>(days));
}

wxString ComposeConfirmDeleteCertificate(const char* label, const char* application, const wchar_t* issuedTo,
                                         const wchar_t* issuedBy, const wchar_t* validFrom, const wchar_t* validTo)
{
    wxString text;
    text << wxString::Format(TrFormat("The application %s is trying to delete a certificate:"),
                             FromCaller(application));
    text << "\n\n";
    text << wxString::Format(TrFormat("Issued To: %s\n"), FromCaller(issuedTo));
    text << wxString::Format(TrFormat("Issued By: %s\n"), FromCaller(issuedBy));
    text << "\n";
    // The validity labels are translated without their colon and line break, which the
    // untranslated format adds; the "Issued" lines carry both inside the translated text.
    text << Tr("Valid From");
    text << wxString::Format(": %s\n", FromCaller(validFrom));
    text << Tr("Valid To");
    text << wxString::Format(": %s\n", FromCaller(validTo));
    text << "\n";
    // The token's label is the first parameter but closes the details, just before the question.
    text << wxString::Format(TrFormat("From the token with label \"%s\""), FromCaller(label));
    text << "\n\n";
    text << Tr("Do you wish to allow this?");
    return text;
}

wxString ComposeCrUnblockFailed()
{
    // Each sentence is translated separately, and the line breaks between them are added here,
    // with an empty line before the warning.
    wxString text;
    text << Tr("Off-line PIN unlock of your token failed!");
    text << "\n";
    text << Tr("The response to the presented challenge was incorrect!");
    text << "\n\n";
    text << Tr("Repeated unlock failures may permanently lock your token!");
    return text;
}

wxString ComposePukIsLocked()
{
    return Tr("PUK locked!");
}
