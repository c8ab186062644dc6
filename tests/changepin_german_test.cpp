// The PIN change family in German: every text translated where it is used,
// the limits and the caller's label put into the translated formats, the
// lights' titles, tooltips and the verdict of the policed change.
#include "changepin_driver.h"

#include "Registry.h"

using namespace kvtest;
using namespace changepintest;

namespace {

// Both tests set the Path value under this key to the catalog folder, which is where the German
// texts come from.
const wchar_t kLocales[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales";

} // namespace

TEST(ChangePinInGerman, UnblockShowsTranslatedTexts)
{
    // Declared before the session, so the value is in place when the export starts and is released
    // only after the session has gone.
    ScopedRegistryValue path(kLocales, L"Path", CatalogFolder());
    ChangeRequest request;
    request.call = ChangeExport::Unblock;
    request.label = "Karte";
    request.minLen = 6;
    request.maxLen = 10;
    request.noFailures = false;
    request.firstPrompt = true;
    // The dialog is found by its title, and TitleOf() knows only the English ones; without this
    // the translated dialog would not be found.
    request.title = L"PIN entsperren";
    ChangeSession session(request);
    ASSERT_TRUE(session.Opened());
    // The whole list is compared in order, so a missing, additional or untranslated text fails.
    // The limits 6 and 10 must show up both in the PUK rule and in the separate minimum and
    // maximum rules.
    EXPECT_EQ(StaticTexts(session.dialog),
              (std::vector<std::wstring>{L"Die PUK wurde zuvor falsch eingegeben",
                                         L"WARNUNG: Wiederholte Fehlanmeldungen k\x00F6nnen den Token sperren!",
                                         L"Entsperren der PIN f\x00FCr \"Karte\":", L"PUK eingeben:",
                                         L"Neue PIN eingeben:", L"Neue PIN best\x00E4tigen:",
                                         L"PUK-L\x00E4nge zwischen 6 und 10 Bytes", L"Minimale PIN-L\x00E4nge 6 Bytes",
                                         L"Maximale PIN-L\x00E4nge 10 Bytes",
                                         L"Neue PIN gleich der best\x00E4tigten neuen PIN"}));
    EXPECT_EQ(Text(session.cancel), L"&Abbrechen");
    Screenshot("changepin_unblock_german");
    EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
}

TEST(ChangePinInGerman, ThePolicedChangeShowsTranslatedLightsAndVerdict)
{
    ScopedRegistryValue path(kLocales, L"Path", CatalogFolder());
    Policy policy;
    // Switches the history check on with a size of 0, which gives light 4 its own text about an
    // empty history instead of the one for a disabled check.
    policy.History(0);
    ChangeRequest request = Policed(&policy.source);
    request.label = "Karte";
    request.title = L"PIN \x00E4ndern";
    ChangeSession session(request);
    ASSERT_TRUE(session.Opened());
    const std::wstring missing =
        L"Achtung! Klicken Sie auf die rote Kugel, um zu sehen, welche Anforderungen fehlen!";
    EXPECT_EQ(StaticTexts(session.dialog),
              (std::vector<std::wstring>{L"\x00C4ndern der PIN f\x00FCr \"Karte\":", L"Alte PIN eingeben:",
                                         L"Neue PIN eingeben:", L"Neue PIN best\x00E4tigen:", L"L\x00E4nge",
                                         L"Gleichheit", L"Abstand", L"Vielfalt", L"\x00C4hnlichkeit",
                                         L"Einschr\x00E4nkung", missing}));
    // The limits 4 and 8 are the defaults of Policed().
    EXPECT_EQ(session.ToolTip(0), L"PIN-L\x00E4nge zwischen 4 und 8 Bytes");
    EXPECT_EQ(session.ToolTip(4), L"Der Verlauf der fr\x00FC" L"heren PINs ist leer.");
    EXPECT_EQ(session.ToolTip(5), L"Die Zeichenbeschr\x00E4nkung ist ausgeschaltet.");
    // Four bytes meet the minimum, and the constant step of 1234 does no harm because the distance
    // check is off. The old PIN stays empty, so the verdict does not depend on it.
    session.Type(kNew, L"1234");
    session.Type(kConfirm, L"1234");
    EXPECT_EQ(session.Verdict(),
              L"Die eingegebene PIN ist g\x00FCltig und erf\x00FCllt alle Anforderungen der PIN-Richtlinie!");
    Screenshot("changepin_policed_german");
    EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
}
