// The selection dialogs in German: their own texts translated, the caller's
// texts and the untranslated joining formats as they are.
#include "MessageBoxDriver.h"
#include "Registry.h"
#include "SelectionDriver.h"

using namespace kvtest;
using namespace seltest;

TEST(SelectionInGerman, ShowsTranslatedTexts)
{
    // Both values are stored before the first dialog opens and stay in scope until the test ends,
    // so they cover both dialogs.
    ScopedRegistryValue path(L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales", L"Path", CatalogFolder());
    ScopedRegistryValue seconds(L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\CSP", L"Automatic default selection timeout", 30);
    {
        // The inner block destroys this session before the digital ID dialog is opened.
        TokenSelection session({{"Karte", "1", 1}}, L"Token ausw\u00e4hlen");
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(StaticTexts(session.dialog), std::vector<std::wstring>{L"Bitte w\u00e4hlen Sie ein Token aus:"});
        // The line joins the caller's name and serial number as "name (serial)", the same in
        // German.
        EXPECT_EQ(ListLines(session.list), std::vector<std::wstring>{L"Karte (1)"});
        EXPECT_EQ(Text(session.ok), L"&OK");
        Screenshot("token-selection-german");
        Click(session.ok);
        EXPECT_EQ(session.Status(), 0u);
    }
    DigitalIdRequest request;
    request.records = {{"anna@firma.example", "2025-01-01", "2027-01-01", reinterpret_cast<void*>(7)}};
    request.directoryName = "FIRMA";
    request.showAlwaysUse = true;
    request.autoSelect = true;
    request.title = L"Digitale ID ausw\u00e4hlen";
    DigitalIdSelection session(request);
    ASSERT_TRUE(session.Opened());
    // Compares the texts in order, so each translated label must stand right before the caller's
    // value it belongs to.
    EXPECT_EQ(session.Texts(),
              (std::vector<std::wstring>{
                  L"Mehrere digitale IDs gefunden; bitte w\u00e4hlen Sie aus der folgenden Liste eine passende "
                  L"digitale ID aus:",
                  L"G\u00fcltig ab: ", L"2025-01-01", L"G\u00fcltig bis: ", L"2027-01-01",
                  L"Dieser Computer ist Mitglied des folgenden Active Directory: ", L"FIRMA",
                  L"Benutzerprinzipalname (UPN):"}));
    EXPECT_EQ(Text(session.alwaysUse), L"Diese digitale ID immer verwenden (dieser Dialog wird nicht mehr angezeigt)");
    // The seconds are added to the label as in English. With 30 of them the dialog stays open
    // through the checks and the screenshot.
    EXPECT_EQ(session.OkLabel(), L"&OK (30s)");
    EXPECT_EQ(Text(session.cancel), L"&Abbrechen");
    Screenshot("digital-id-selection-german");
    Click(session.cancel);
    // Cancelling gives 0x80003001, where OK on the token dialog gave 0.
    EXPECT_EQ(session.Status(), 0x80003001u);
}
