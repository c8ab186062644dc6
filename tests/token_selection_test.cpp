// The token selection through DLG_ShowTokenSelectionDialog: the lines the
// caller's entries make, and every way the user ends the dialog.
#include "MessageBoxDriver.h"
#include "SelectionDriver.h"

using namespace kvtest;
using namespace seltest;

namespace {

// The entries differ in what the tests must tell apart: blanks on the left beside blanks on the
// right, and an id with all 64 bits set, which would come back changed if it passed through 32
// bits on the way.
const std::vector<TokenListEntry> kThree = {
    {"Alpha", "1", 11},
    {"  Beta \t", "two  ", 22},
    {"Gamma", "3", 0xFFFFFFFFFFFFFFFFull},
};

} // namespace

TEST(TokenSelection, ShowsOneLinePerEntryAndOkChoosesTheFirst)
{
    TokenSelection session(kThree);
    ASSERT_TRUE(session.Opened());
    EXPECT_EQ(Text(session.dialog), L"Select a token");
    EXPECT_EQ(StaticTexts(session.dialog), std::vector<std::wstring>{L"Please select a token:"});
    // White space goes from the right ends only.
    EXPECT_EQ(ListLines(session.list), (std::vector<std::wstring>{L"Alpha (1)", L"  Beta (two)", L"Gamma (3)"}));
    // The first line is selected without any input, which is why OK is enabled at once and gives
    // 11 below.
    EXPECT_EQ(ListSelection(session.list), 0);
    EXPECT_EQ(Text(session.ok), L"&OK");
    EXPECT_TRUE(IsEnabled(session.ok));
    EXPECT_TRUE(IsDefaultButton(session.ok));
    EXPECT_EQ(ChildrenOfClass(session.dialog, L"Button").size(), 1u) << "OK is the only button";
    Click(session.ok);
    EXPECT_EQ(session.Status(), 0u);
    EXPECT_EQ(session.chosen, 11u);
}

TEST(TokenSelection, EndsAsTheUserChooses)
{
    struct Case {
        const char* what;
        std::function<void(const TokenSelection&)> act;
        uint32_t status;
        uint64_t chosen;
    };
    const Case cases[] = {
        {"a click on the last line, then OK",
         [](const TokenSelection& s) {
             ClickLine(s.list, 2);
             // Checked before OK is clicked, so that a click that missed the line is not mistaken
             // for a wrong result.
             EXPECT_EQ(ListSelection(s.list), 2);
             Click(s.ok);
         },
         0, 0xFFFFFFFFFFFFFFFFull},
        {"a double-click on the second line",
         [](const TokenSelection& s) { DoubleClickLine(s.list, 1); }, 0, 22},
        {"a double-click on the selected first line",
         [](const TokenSelection& s) { DoubleClickLine(s.list, 0); }, 0, 11},
        {"the close box after choosing the second line",
         [](const TokenSelection& s) {
             // The selection moves to the entry with id 22 first. That chosen still holds its fill
             // value afterwards shows that closing drops the selection instead of reporting it.
             ClickLine(s.list, 1);
             CloseBox(s.dialog);
         },
         0x80003001u, kUntouched},
    };
    // Every act ends its dialog, so each case opens a new one and starts again with the first line
    // selected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TokenSelection session(kThree);
        ASSERT_TRUE(session.Opened());
        c.act(session);
        EXPECT_EQ(session.Status(), c.status);
        EXPECT_EQ(session.chosen, c.chosen);
    }
}

TEST(TokenSelection, AnEmptyListHasNothingToChoose)
{
    TokenSelection session({});
    ASSERT_TRUE(session.Opened());
    EXPECT_TRUE(ListLines(session.list).empty());
    EXPECT_EQ(ListSelection(session.list), -1);
    EXPECT_FALSE(IsEnabled(session.ok));
    // BM_CLICK clicks a disabled button too.
    Click(session.ok);
    Settle(session.dialog);
    EXPECT_FALSE(session.EndsWithin(300)) << "a disabled OK ended the dialog";
    // OK has not ended the dialog, so the test must close it to get a status.
    CloseBox(session.dialog);
    EXPECT_EQ(session.Status(), 0x80003001u);
    EXPECT_EQ(session.chosen, kUntouched);
}

TEST(TokenSelection, CallersTextsShowAsTheyAre)
{
    // "M\u00fcller" in UTF-8; 0xC3 0x28 is no UTF-8 and reads as empty, as a
    // null text does.
    const std::vector<TokenListEntry> entries = {
        {"Smith & Sons", "&1", 1},
        {"M\xC3\xBCller", "\xE2\x82\xAC", 2},
        {nullptr, nullptr, 3},
        {"bad \xC3\x28", "x", 4},
        {"", "", 5},
    };
    TokenSelection session(entries);
    ASSERT_TRUE(session.Opened());
    // An unreadable or null text turns into an empty one, but its entry keeps its line: the null
    // pair gives " ()" and the bad name with "x" gives " (x)". A single '&' stays visible and is
    // not taken as a shortcut mark.
    EXPECT_EQ(ListLines(session.list),
              (std::vector<std::wstring>{L"Smith & Sons (&1)", L"M\u00fcller (\u20ac)", L" ()", L" (x)", L" ()"}));
    DoubleClickLine(session.list, 4);
    EXPECT_EQ(session.Status(), 0u);
    EXPECT_EQ(session.chosen, 5u);
}

TEST(TokenSelection, OneEntryIsSelectedAtOnce)
{
    TokenSelection session({{"Only", "42", 42}});
    ASSERT_TRUE(session.Opened());
    EXPECT_EQ(ListLines(session.list), std::vector<std::wstring>{L"Only (42)"});
    EXPECT_EQ(ListSelection(session.list), 0);
    Click(session.ok);
    EXPECT_EQ(session.Status(), 0u);
    EXPECT_EQ(session.chosen, 42u);
}
