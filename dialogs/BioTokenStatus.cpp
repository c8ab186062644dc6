/*
 * Turns a status word into a translated message and a retry flag. Words of the form 0x63Cn are
 * settled first, from their low digit. Other words are looked up among fixed texts, and one
 * without a text falls back to a message that shows its hex value. Outside the 0x63Cn range a
 * retry is offered unless the word counts as final.
 */
#include "BioTokenStatus.h"

#include "Translate.h"

namespace {

// The token's own text for a status word, or empty when it has none.
wxString KnownStatusText(uint32_t status)
{
    switch (status) {
    case 0x6983: return Tr("The authentication method is blocked");
    // The one entry here that prints the status word, so its text goes through TrFormat and not
    // Tr.
    case 0x6A82: return wxString::Format(TrFormat("Cannot verify, no fingerprint enrolled (0x%04X)"), status);
    case 0xA700: return Tr("General ARM7 error");
    case 0xA701: return Tr("Unknown instruction");
    case 0xA710: return Tr("General error during fingerprint enrolment");
    case 0xA711: return Tr("A timeout occurred");
    case 0xA712: return Tr("The sweep was too slow");
    case 0xA713: return Tr("The sweep was too fast");
    case 0xA714: return Tr("The sweep was not straight");
    case 0xA715: return Tr("The sweep was too short");
    case 0xA716: return Tr("The sensor is broken: too many defect lines on sensor");
    case 0xA717: return Tr("The scanned image quality is insufficient");
    case 0xA718: return Tr("Not enough features could be extracted");
    case 0xA719: return Tr("Merge failed");
    case 0xA71A: return Tr("Indeterminate error, please try again");
    case 0xA71B: return Tr("Resynchronisation error");
    case 0xA71D: return Tr("The sweep was not smooth enough");
    case 0xA720: return Tr("General fingerprint verification error");
    case 0xA730: return Tr("General image scan error");
    case 0xA740: return Tr("General error while reading a single image line");
    case 0xA741: return Tr("Line index out of range");
    case 0xA742: return Tr("Image data not available");
    case 0xA780: return Tr("General diagnostic error");
    case 0xA781: return Tr("Invalid parameter");
    case 0xA782: return Tr("General error while changing mode");
    case 0xA783: return Tr("Authentication failed");
    case 0xA784: return Tr("Failed to retrieve a challenge");
    case 0xA785: return Tr("Invalid value");
    case 0xA786: return Tr("Failed to set a parameter");
    case 0xA787: return Tr("Conditions of use not satisfied");
    case 0xA788: return Tr("Failed to get a parameter");
    case 0xA78A: return Tr("Failed to retrieve version information");
    default: return wxString();
    }
}

// Faults that trying again cannot mend.
bool IsFinal(uint32_t status)
{
    // A word without a text of its own is not listed here, so it stays open to a retry.
    return status == 0x6983 || status == 0x6A82 || status == 0xA716;
}

// The ISO 7816-4 warning "verification failed, n tries left": 0x63C0 to 0x63CF.
bool IsTriesLeft(uint32_t status)
{
    // Clearing the low four bits maps the sixteen words to one value: 0x63C2 becomes 0x63C0 and
    // matches, while 0x63D0 stays as it is and does not.
    return (status & 0xFFFFFFF0u) == 0x63C0;
}

} // namespace

BioTokenStatus DescribeBioTokenStatus(uint32_t status)
{
    if (IsTriesLeft(status)) {
        // The low digit is the count, 0 to 15: 0x63C2 gives 2 tries.
        const int tries = static_cast<int>(status & 0xF);
        // The only count that offers no retry.
        if (tries == 0)
            return {Tr("Verification failed!\nThe authentication method is now blocked!"), false};
        if (tries == 1)
            return {Tr("Verification failed!\nYou have only 1 final try remaining!"), true};
        return {wxString::Format(TrFormat("Verification failed!\nYou have %d tries remaining"), tries), true};
    }
    wxString text = KnownStatusText(status);
    // Catches the gaps between the known words: 0xA71C has no text and shows as "Device error
    // (0xA71C)".
    if (text.empty())
        text = wxString::Format(TrFormat("Device error (0x%04X)"), status);
    return {text, !IsFinal(status)};
}
