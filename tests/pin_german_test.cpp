// The PIN dialogs in German: every text of theirs is translated where it is
// used, numbers and the caller's label put into the translated formats.
#include "pin_driver.h"

#include "Registry.h"

using namespace kvtest;
using namespace pintest;

TEST(PinDialogsInGerman, ShowTranslatedTexts)
{
    // The value stays set until the test ends, so both dialogs below are opened with the same
    // German catalog folder.
    ScopedRegistryValue path(L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales", L"Path", CatalogFolder());
    struct Case {
        const char* what;
        PinExport call;
        std::vector<std::wstring> texts;
        const wchar_t* okLabel;
    };
    // Both cases get the same numbers from the loop. With 2 of 3 tries left, the counter form
    // reports the wrong PIN and puts the 2 into its warning. The signature form expects neither
    // text, but it has its notice and its own OK label.
    const Case cases[] = {
        {"PIN entry, counter form", PinExport::PinEx,
         {L"Anmeldung bei \"Karte\"", L"PIN falsch",
          L"WARNUNG: Wiederholte Fehlanmeldungen k\x00F6nnen den Token sperren!\nSie haben noch 2 Versuche",
          L"PIN eingeben:", L"Minimale PIN-L\x00E4nge 4 Bytes", L"Maximale PIN-L\x00E4nge 8 Bytes"},
         L"&OK"},
        {"signature PIN, flag form", PinExport::Legal,
         {L"Sie sind dabei, eine rechtsverbindliche digitale Signatur zu erstellen!", L"Anmeldung bei \"Karte\"",
          L"PIN eingeben:", L"Minimale PIN-L\x00E4nge 4 Bytes", L"Maximale PIN-L\x00E4nge 8 Bytes"},
         L"&Signieren"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinRequest request;
        request.call = c.call;
        request.label = "Karte";
        request.minLen = 4;
        request.maxLen = 8;
        request.maxTries = 3;
        request.triesLeft = 2;
        request.title = L"PIN eingeben";
        PinSession session(request);
        ASSERT_TRUE(session.Opened());
        // The whole list is compared, so a missing, additional or reordered text fails as well as
        // an untranslated one. The label Karte must come out inside the translated quotes, and 4
        // and 8 in the length lines.
        EXPECT_EQ(StaticTexts(session.dialog), c.texts);
        EXPECT_EQ(Text(session.ok), c.okLabel);
        EXPECT_EQ(Text(session.cancel), L"&Abbrechen");
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}
