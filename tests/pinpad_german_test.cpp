// The PIN-pad prompt in German: the library's catalog, and a catalog whose
// status texts do not fit the echo line as they stand (too long, blanks only,
// with an ampersand) and whose step texts hold ampersands.
#include "pinpad_driver.h"

#include "MessageBoxDriver.h"
#include "Registry.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace pinpadtest;

namespace {

const wchar_t kLocales[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Locales";

// The locale is set up when the service starts: each test sets the catalog
// folder first and starts from no service.
class GermanPinPad : public testing::Test {
protected:
    void SetUp() override { KV(DLG_Finalize)(); }
    void TearDown() override { KV(DLG_Finalize)(); }
};

struct Outcome {
    const char* what;
    void (Prompt::*step)() const;
    std::wstring expected;
};

} // namespace

TEST_F(GermanPinPad, ShowsTheTranslatedTexts)
{
    ScopedRegistryValue path(kLocales, L"Path", CatalogFolder());
    Prompt prompt(Form::Modify, true, L"PIN-Pad");
    ASSERT_TRUE(prompt.Made());
    EXPECT_EQ(prompt.StepTexts(), (std::vector<std::wstring>{L"Geben Sie Ihre PIN ein", L"Geben Sie die neue PIN ein",
                                                             L"Bestätigen Sie die neue PIN"}));
    EXPECT_NE(FindChildByText(prompt.window, L"Auszuführende Aktion"), nullptr);
    EXPECT_EQ(Text(prompt.Abort()), L"Ab&bruch");
    EXPECT_EQ(prompt.Echo(), kResting) << "the resting line is not translated";

    const Outcome outcomes[] = {
        {"Cancel", &Prompt::Cancel, L"__Abgebrochen__"},
        {"Timeout", &Prompt::Timeout, L"Zeit_abgelaufen"},
        {"Accept", &Prompt::Accept, L"__OK_gedrückt__"},
    };
    for (const Outcome& outcome : outcomes) {
        (prompt.*outcome.step)();
        EXPECT_EQ(prompt.Echo(), outcome.expected) << outcome.what;
    }
    Screenshot("pinpad_modification_german");

    Prompt legal(Form::Legal, true, L"PIN-Pad");
    ASSERT_TRUE(legal.Made());
    EXPECT_NE(FindChildByText(legal.window, L"Sie sind dabei, eine rechtsverbindliche digitale Signatur zu erstellen!"),
              nullptr);
}

TEST_F(GermanPinPad, StatusTextsThatDoNotFitAreCutAndCentred)
{
    ScopedRegistryValue path(kLocales, L"Path", CatalogFolderBeside(L"pinpad-odd-locale"));
    Prompt prompt(Form::Modify, true);
    ASSERT_TRUE(prompt.Made());
    const Outcome outcomes[] = {
        {"over-long, trimmed and cut", &Prompt::Cancel, L"Der_Leser_melde"},
        {"blanks only", &Prompt::Timeout, kResting},
        {"with an ampersand", &Prompt::Accept, L"_____A_&_B_____"},
    };
    for (const Outcome& outcome : outcomes) {
        prompt.AddChar(2);
        (prompt.*outcome.step)();
        EXPECT_EQ(prompt.Echo(), outcome.expected) << outcome.what;
    }
    // A star goes to the first position; the ampersand stays as it is.
    prompt.AddChar();
    EXPECT_EQ(prompt.Echo(), L"*____A_&_B_____");
    prompt.DelChar();
    EXPECT_EQ(prompt.Echo(), L"_____A_&_B_____");

    EXPECT_EQ(prompt.StepTexts(),
              (std::vector<std::wstring>{L"PIN & Code", L"Enter the new PIN", L"Confirm the new PIN"}));
    bool boxLabel = false;
    for (HWND child : ChildrenOfClass(prompt.window, L"Button"))
        boxLabel |= Displayed(Text(child)) == L"Schritt & Ziel";
    EXPECT_TRUE(boxLabel) << "the box label shows its ampersand";
    Screenshot("pinpad_odd_translations");
}
