// The unblock dialogs in German: every text of theirs is translated where it
// is used, the counts and the caller's label put into the translated formats.
#include "unblock_driver.h"

#include "Registry.h"

using namespace kvtest;
using namespace unblocktest;

TEST(UnblockDialogsInGerman, ShowTranslatedTexts)
{
    // Stands outside both blocks, so that it is in place before either dialog opens and covers
    // both.
    ScopedRegistryValue path(L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales", L"Path", CatalogFolder());
    {
        CrRequest request;
        request.label = "Karte";
        // The title is translated as well, and the session finds the dialog by it. With the
        // English default it would look for the wrong window.
        request.title = L"PIN entsperren";
        CrSession session(request);
        ASSERT_TRUE(session.Opened());
        // The numbers are the request's defaults put into the translated formats: 8 response bytes
        // and a PIN of 4 to 8. A \x escape takes in every hex digit that follows, so these work
        // because the next letter is r, t or n; before a letter from a to f the literal would have
        // to be split.
        const std::vector<std::wstring> texts = {L"Entsperren der PIN f\x00FCr \"Karte\":",
                                                 L"Challenge:",
                                                 L"Seriennummer des Tokens:",
                                                 L"Response:",
                                                 L"Neue PIN eingeben:",
                                                 L"Neue PIN best\x00E4tigen:",
                                                 L"Response ist 8 Bytes lang",
                                                 L"Minimale PIN-L\x00E4nge 4 Bytes",
                                                 L"Maximale PIN-L\x00E4nge 8 Bytes",
                                                 L"PIN gleich best\x00E4tigter PIN"};
        EXPECT_EQ(session.Texts(), texts);
        EXPECT_EQ(Text(session.ok), L"&OK");
        EXPECT_EQ(Text(session.cancel), L"&Abbrechen");
        // Taken before Cancel, while there is still a dialog to photograph.
        Screenshot("cr_unblock_de");
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
    {
        const uint32_t codes[] = {0, 1};
        MethodSession session(false, codes, 2, L"PIN entsperren");
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(Text(session.puk), L"PIN mit der PUK entsperren");
        EXPECT_EQ(Text(session.offline), L"PIN per Offline-Entsperrung entsperren");
        EXPECT_EQ(session.HintLines(),
                  (std::vector<std::wstring>{
                      L"Bitte w\x00E4hlen Sie das Entsperrverfahren aus der Liste unten. Ihr Helpdesk",
                      L"kann Ihnen sagen, welches Verfahren Sie w\x00E4hlen sollten."}));
        // The names of the algorithms are the same as in the English dialog.
        EXPECT_EQ(session.Entries(),
                  (std::vector<std::wstring>{L"3DES ECB Challenge/Response", L"3DES ECB Witness/Challenge/Response"}));
        EXPECT_EQ(Text(session.cancel), L"&Abbrechen");
        Screenshot("unblock_method_de");
        Click(session.cancel);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
    }
}
