// The boxes in German with the real catalog, the composed question and error
// texts among them, and a catalog whose formats do not fit the English ones.
#include "Library.h"
#include "MessageBoxDriver.h"
#include "Registry.h"


using namespace kvtest;

namespace {

// The Path value below this key names the catalog folder that the service reads its translations
// from.
const wchar_t kLocales[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales";
// The retry timeout below this key is the number of seconds counted down on the Yes button of the
// retry boxes.
const wchar_t kBiometrics[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Biometrics";

// The test catalog is built beside the real one.
std::wstring MismatchCatalogFolder()
{
    // Swaps the last path component for the test catalog's name, so C:\out\real becomes
    // C:\out\boxes-mismatch-locale. The folder must not end in a separator, and a bare name
    // without one gives a relative path.
    std::wstring folder = CatalogFolder();
    const size_t cut = folder.find_last_of(L"\\/");
    return folder.substr(0, cut == std::wstring::npos ? 0 : cut + 1) + L"boxes-mismatch-locale";
}

// The locale is set up when the service starts: every test sets the registry
// first and starts from no service.
class GermanBoxes : public testing::Test {
protected:
    void SetUp() override
    {
        // Stops a service left over from an earlier test, which would keep its old locale, and
        // then drops any timeout value set before.
        KV(DLG_Finalize)();
        DeleteRegistryTree(kBiometrics);
    }
    void TearDown() override
    {
        // The test's scoped registry values are already gone here, as locals of the test body end
        // before TearDown runs.
        KV(DLG_Finalize)();
        DeleteRegistryTree(kBiometrics);
    }

    // Asking for the locale is enough to start the service. Call it after the registry values are
    // set, since a running service does not pick up a new catalog path.
    static void StartService()
    {
        wchar_t locale[16];
        // The buffer's capacity in characters, passed in through the same variable that the call
        // may write to.
        uint64_t size = 16;
        ASSERT_EQ(KV(DLG_GetLocale)(locale, &size), 0u);
        ASSERT_STREQ(locale, L"de_DE");
    }
};

// The ampersand marks the access key and is part of the button text that the boxes report.
const std::vector<std::wstring> kJaNein = {L"&Ja", L"&Nein"};
const std::vector<std::wstring> kOk = {L"&OK"};

} // namespace

TEST_F(GermanBoxes, TextsComposedWhileNoServiceRunsStayEnglish)
{
    ScopedRegistryValue path(kLocales, L"Path", CatalogFolder());
    const auto puk = [] { return KV(DLG_ShowPUKIsLocked)(); };
    // Builds the check for one expected message. The pointer is captured by value and points to a
    // string literal, so it stays valid after this lambda returns.
    const auto shows = [](const wchar_t* message) {
        return [message](const ShownBox& box) {
            EXPECT_EQ(box.message, message);
            EXPECT_EQ(box.buttons, kOk) << "the box itself is translated";
        };
    };
    // The first call composes its text before the service and its locale exist.
    RunBox(puk, L"Fehler", Ending::Ok, shows(L"PUK locked!"));
    // The service started by the first box is still running, so the text now finds its
    // translation.
    RunBox(puk, L"Fehler", Ending::Ok, shows(L"PUK gesperrt!"));
    // Without a service the next text is composed in English again, while title and button are
    // still German because they are translated once the box is made.
    KV(DLG_Finalize)();
    RunBox(puk, L"Fehler", Ending::Ok, shows(L"PUK locked!"));
}

TEST_F(GermanBoxes, ShowTranslatedTexts)
{
    ScopedRegistryValue path(kLocales, L"Path", CatalogFolder());
    // Must be set before the retry boxes open; the 30 comes back as "(30s)" in their Yes button.
    ScopedRegistryValue seconds(kBiometrics, L"Automatic retry timeout", 30);
    StartService();

    struct Case {
        const char* what;
        std::function<uint32_t()> call;
        const wchar_t* title;
        std::wstring message;
        std::vector<std::wstring> buttons;
    };
    // Appended to the status texts that offer another try; those boxes have Yes and No instead of
    // OK.
    const std::wstring again = L"\n\nM\u00F6chten Sie es erneut versuchen?";
    // The cases also pin how arguments are treated. The token label is passed with a trailing
    // space and shown without it. Of the status codes, 0x63C3 gives its last digit as the 3 tries
    // left, 0x6A82 offers no retry, and 0xA71C gets the general device error with its code in the
    // text.
    const Case cases[] = {
        {"UnlockToken", [] { return KV(DLG_ShowUnlockTokenDialog)(); }, L"Frage",
         L"Dieses Token ist gesperrt. M\u00F6chten Sie es entsperren?", kJaNein},
        {"ChangeTransportPin", [] { return KV(DLG_AskChangeTransportPIN)(); }, L"Frage",
         L"Dieses Token hat noch eine Transport-PIN.\nM\u00F6chten Sie sie \u00E4ndern?", kJaNein},
        {"EarlyUnexpire", [] { return KV(DLG_AskEarlyUnexpirePin)(3); }, L"Frage",
         L"Die PIN dieses Tokens l\u00E4uft in 3 Tagen ab.\nM\u00F6chten Sie sie jetzt \u00E4ndern?", kJaNein},
        {"ConfirmDelete",
         [] {
             return KV(DLG_ShowConfirmDeleteCertificate)("Mein Token", "B\xC3\xBCro", L"Anna", L"Wurzel-CA",
                                                         L"01.01.2024", L"31.12.2026");
         },
         L"Frage",
         L"Die Anwendung B\u00FCro versucht, ein Zertifikat zu l\u00F6schen:\n\n"
         L"Ausgestellt f\u00FCr: Anna\nAusgestellt von: Wurzel-CA\n\n"
         L"G\u00FCltig ab: 01.01.2024\nG\u00FCltig bis: 31.12.2026\n\n"
         L"Vom Token mit der Bezeichnung \"Mein Token\"\n\nM\u00F6chten Sie dies zulassen?",
         kJaNein},
        {"CrUnblockFailed", [] { return KV(DLG_ShowCRUnblockFailed)(); }, L"Fehler",
         L"Das Offline-Entsperren der PIN Ihres Tokens ist fehlgeschlagen!\n"
         L"Die Antwort auf die angezeigte Challenge war falsch!\n\n"
         L"Wiederholte Fehlschl\u00E4ge beim Entsperren k\u00F6nnen Ihr Token dauerhaft sperren!",
         kOk},
        {"TokenLocked", [] { return KV(DLG_ShowLockedDialog)("Mein Token "); }, L"Token gesperrt",
         L"Das Token \"Mein Token\" ist gesperrt.\nBitte entsperren Sie es mit dem Token-Manager\n"
         L"oder wenden Sie sich an Ihren Systemadministrator.",
         kOk},
        {"AuthenticationRetry", [] { return KV(DLG_AuthFailRetryDialog)(); }, L"Authentifizierung fehlgeschlagen",
         L"Die Authentifizierung am Lumetra Bio Token ist fehlgeschlagen!\nM\u00F6chten Sie es erneut versuchen?",
         {L"&Ja (30s)", L"&Nein"}},
        {"EnrolmentRetry", [] { return KV(DLG_EnrolFailRetryDialog)(); }, L"Registrierung fehlgeschlagen",
         L"Die Registrierung (neuer) Fingerabdr\u00FCcke auf dem Lumetra Bio Token ist fehlgeschlagen!\n"
         L"M\u00F6chten Sie es erneut versuchen?",
         {L"&Ja (30s)", L"&Nein"}},
        {"StatusTries", [] { return KV(DLG_ShowSupertokenError)(0x63C3); }, L"Fehler",
         L"Pr\u00FCfung fehlgeschlagen!\nSie haben noch 3 Versuche" + again, {L"&Ja (30s)", L"&Nein"}},
        {"StatusNoFingerprint", [] { return KV(DLG_ShowSupertokenError)(0x6A82); }, L"Fehler",
         L"Pr\u00FCfung nicht m\u00F6glich, kein Fingerabdruck registriert (0x6A82)", kOk},
        {"StatusUnknown", [] { return KV(DLG_ShowSupertokenError)(0xA71C); }, L"Fehler",
         L"Ger\u00E4tefehler (0xA71C)" + again, {L"&Ja (30s)", L"&Nein"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ending follows from the buttons: two of them mean a question, closed with No, and
        // one means a plain notice, closed with OK.
        RunBox(c.call, c.title, c.buttons.size() == 2 ? Ending::No : Ending::Ok, [&](const ShownBox& box) {
            EXPECT_EQ(box.message, c.message);
            EXPECT_EQ(box.buttons, c.buttons);
            // The case name becomes part of the picture's name, such as de-UnlockToken, so the
            // names must stay unique.
            Photograph(box, std::string("de-") + c.what);
        });
    }
}

TEST_F(GermanBoxes, ATranslatedFormatThatDoesNotFitIsNotUsed)
{
    // The path has to be in place before StartService, or the service would come up with another
    // catalog.
    ScopedRegistryValue path(kLocales, L"Path", MismatchCatalogFolder());
    ScopedRegistryValue seconds(kBiometrics, L"Automatic retry timeout", 30);
    StartService();
    struct Case {
        const char* what;
        std::function<uint32_t()> call;
        const wchar_t* title;
        std::wstring message;
        std::wstring yes;
    };
    // The fallback works text by text, not for the whole catalog. The title can be German above an
    // English message, and for 0x63C4 a fitting German status text is followed by the English
    // question.
    const Case cases[] = {
        {"status text and countdown", [] { return KV(DLG_ShowSupertokenError)(0xA71C); }, L"Fehler",
         L"Device error (0xA71C)\n\nWould you like to try again?", L"&Yes (30s)"},
        {"a fitting translation is used", [] { return KV(DLG_ShowSupertokenError)(0x63C4); }, L"Fehler",
         L"Pr\u00FCfung fehlgeschlagen!\nNoch 4 Versuche\n\nWould you like to try again?", L"&Yes (30s)"},
        {"token label", [] { return KV(DLG_ShowLockedDialog)("T"); }, L"Token locked",
         L"The token \"T\" is locked.\nPlease use the token manager to unlock it,\nor contact your system "
         L"administrator.",
         L"&OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunBox(c.call, c.title, Ending::Yes, [&](const ShownBox& box) {
            EXPECT_EQ(box.message, c.message);
            // The one control is either Yes or OK, so the same check covers the countdown on the
            // retry boxes and the plain OK of the token label box.
            EXPECT_EQ(Text(box.yesOrOk), c.yes);
        });
    }
    // Composed on the caller's thread.
    const struct {
        const char* what;
        std::function<uint32_t()> call;
        std::wstring message;
    } composed[] = {
        {"days", [] { return KV(DLG_AskEarlyUnexpirePin)(9); },
         L"The PIN on this token is about to expire in 9 days.\nWould you like to change it now ?"},
        {"certificate", [] { return KV(DLG_ShowConfirmDeleteCertificate)("L", "A", L"To", L"By", L"F", L"T"); },
         L"The application A is trying to delete a certificate:\n\nIssued To: To\nIssued By: By\n\nValid From: F\n"
         L"Valid To: T\n\nFrom the token with label \"L\"\n\nDo you wish to allow this?"},
    };
    for (const auto& c : composed) {
        SCOPED_TRACE(c.what);
        // Ending these questions with No must give 0x80003001, so a format that is turned down
        // does not change the call's result.
        EXPECT_EQ(RunBox(c.call, L"Question", Ending::No,
                         [&](const ShownBox& box) { EXPECT_EQ(box.message, c.message); }),
                  0x80003001u);
    }
}
