// The notices and the enrolment hint in German with the real catalog: every
// text translated but the biometric notice's title when it is made.
#include "Async.h"
#include "Library.h"
#include "NoticeDriver.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const wchar_t kLocales[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales";

// Compares whole texts, so a label that merely contains the wanted words does not count.
bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TEST(GermanNotices, ShowTheirTextsInGerman)
{
    ScopedRegistryValue path(kLocales, L"Path", CatalogFolder());
    ScopedRegistryValue hint(kSettingsKey, L"ShowEnrolmentHint", 1);
    // Ends any service that still has another locale; the GetLocale call below starts a new one,
    // which reads the path set above.
    KV(DLG_Finalize)();
    wchar_t locale[16];
    uint64_t size = 16;
    ASSERT_EQ(KV(DLG_GetLocale)(locale, &size), 0u);
    ASSERT_STREQ(locale, L"de_DE");

    uint32_t out = 0;
    // The call does not return until the hint is closed, so it runs on another thread while this
    // one finds and clicks the window. It writes to out, which must therefore outlive it.
    auto enrolment = Async([&] { return KV(DLG_ShowSupertokenEnrolDlg)(&out); });
    HWND window = WaitForWindow(L"Hinweis zur Registrierung des Fingerabdrucks");
    ASSERT_NE(window, nullptr);
    const std::vector<std::wstring> hintTexts = StaticTexts(window);
    ASSERT_FALSE(hintTexts.empty());
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(hintTexts[0].rfind(L"Sie sind dabei, einen (neuen) Finger", 0), 0u) << "the explanation";
    EXPECT_EQ(Text(Control(window, 13568)), L"Dieses Fenster bei der n\u00E4chsten Registrierung anzeigen");
    Screenshot("enrolment-hint-german");
    // Closes the hint and so lets the waiting call return; without the click, Get would have
    // nothing to wait for but an open window.
    Click(Control(window, 5100));
    ASSERT_EQ(enrolment.Get(), 0u);

    // The notice appears once the hint is closed. Its title is translated here because it is set
    // again for the scan, unlike the title it is made with.
    HWND notice = WaitForWindow(L"Lumetra Bio Token - Finger wird registriert (Scan 1)");
    ASSERT_NE(notice, nullptr);
    const std::vector<std::wstring> texts = StaticTexts(notice);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind(L"Bitte ziehen Sie Ihren Finger", 0), 0u) << "the heading";
    EXPECT_TRUE(Contains(texts, L"Scan-Nummer:"));
    Screenshot("bio-notice-enrolment-german");

    ASSERT_EQ(KV(DLG_ShowSupertokenAuthDlg)(&out), 0u);
    notice = WaitForWindow(kBioTitle);
    ASSERT_NE(notice, nullptr) << "the title of a new notice is not translated";
    EXPECT_TRUE(Contains(StaticTexts(notice),
                         L"F\u00FCr diesen Vorgang ist eine Anmeldung am Lumetra Bio Token erforderlich."));
    // Hidden before the key generation notice is shown, so the two do not overlap.
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);

    ASSERT_EQ(KV(DLG_ShowKeyGenerationProgressDialog)(), 0u);
    notice = WaitForWindow(L"Schl\u00FCsselpaar wird erzeugt");
    ASSERT_NE(notice, nullptr);
    // Compares the whole list, so the notice must hold this one text and nothing else.
    EXPECT_EQ(StaticTexts(notice), std::vector<std::wstring>{L"Schl\u00FCsselpaar wird erzeugt, bitte warten..."});
    Screenshot("keygen-notice-german");
    KV(DLG_HideKeyGenerationProgressDialog)();
    // Stops the German service before the scoped registry values are undone, so later tests start
    // with a fresh one.
    KV(DLG_Finalize)();
}
