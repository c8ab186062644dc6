// The digital ID selection through DLG_ShowDigitalIDSelection without the
// countdown: what the dialog shows, the dates following the selection, the
// always-use box, and every way the user ends it.
#include "MessageBoxDriver.h"
#include "SelectionDriver.h"

using namespace kvtest;
using namespace seltest;

namespace {

// Opens the digital ID dialog once per case, acts on its controls as a user would, and compares
// what DLG_ShowDigitalIDSelection hands back. A test builds a DigitalIdRequest, usually from these
// three records, and gives it to a DigitalIdSelection session. Opened() is asserted before any
// control is used, and Status() is read only after an action that should end the dialog. The
// records differ in handle and dates, so either one tells which line was taken. After a cancel,
// the result must still hold the marks kUntouched and kUntouchedFlag.
const std::vector<DigitalIdRecord> kThree = {
    {"alice@corp.example", "2025-01-01 08:00:00", "2027-01-01 08:00:00", Handle(0x1001)},
    {"alice.signing@corp.example", "2025-06-15 12:30:00", "2026-06-15 12:30:00", Handle(0x1002)},
    {"bob@corp.example", "2024-03-01 00:00:00", "2028-03-01 00:00:00", Handle(0xFFFFFFFFFFFFFFFFull)},
};

// Stands in both date fields while no line is selected, which here happens only with an empty
// list.
const std::wstring kPlaceholder = L"XXXXXXXX-XXXX-XXXX XX:XX:XX";

// The index goes in unchecked, so a test can pass one beyond the three records. The other members
// keep the defaults of DigitalIdRequest; the first test counts on these meaning no always-use box
// and the directory CORP.EXAMPLE.
DigitalIdRequest Three(uint32_t defaultIndex = 0)
{
    DigitalIdRequest request;
    request.records = kThree;
    request.defaultIndex = defaultIndex;
    return request;
}

} // namespace

TEST(DigitalIdSelection, ShowsTheDigitalIdsWithTheDatesOfTheSelectedOne)
{
    DigitalIdSelection session(Three(1));
    ASSERT_TRUE(session.Opened());
    // The title names this test program, without its folder.
    EXPECT_EQ(Text(session.dialog), L"Select Digital ID (digital_id_tests.exe)");
    // The order counts as well as the wording. Both dates belong to record 1, the default index,
    // so they must be filled in before any click. The list's own lines are compared separately
    // below.
    EXPECT_EQ(session.Texts(),
              (std::vector<std::wstring>{
                  L"Multiple Digital IDs found; please select an appropriate Digital ID from the list below:",
                  L"Valid From: ", L"2025-06-15 12:30:00", L"Valid To: ", L"2026-06-15 12:30:00",
                  L"This computer is a member of the following Active Directory: ", L"CORP.EXAMPLE",
                  L"User Principal Name (UPN):"}));
    EXPECT_EQ(ListLines(session.list),
              (std::vector<std::wstring>{L"alice@corp.example", L"alice.signing@corp.example", L"bob@corp.example"}));
    EXPECT_EQ(GetDlgCtrlID(session.list), 2000);
    EXPECT_EQ(ListSelection(session.list), 1);
    EXPECT_EQ(session.alwaysUse, nullptr) << "the always-use box was not asked for";
    EXPECT_EQ(session.OkLabel(), L"&OK");
    EXPECT_EQ(Text(session.cancel), L"&Cancel");
    EXPECT_TRUE(IsDefaultButton(session.ok));
    EXPECT_TRUE(IsEnabled(session.ok));
    // No system menu, so no close box.
    EXPECT_FALSE(GetWindowLongW(session.dialog, GWL_STYLE) & WS_SYSMENU);
    EXPECT_TRUE(GetWindowLongW(session.dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);

    ClickLine(session.list, 2);
    EXPECT_EQ(session.ValidFrom(), L"2024-03-01 00:00:00");
    EXPECT_EQ(session.ValidTo(), L"2028-03-01 00:00:00");
    ClickLine(session.list, 0);
    EXPECT_EQ(session.ValidFrom(), L"2025-01-01 08:00:00");
    EXPECT_EQ(session.ValidTo(), L"2027-01-01 08:00:00");
    ClickLine(session.list, 2);
    Click(session.ok);
    EXPECT_EQ(session.Status(), 0u);
    // The handle uses all 64 bits: cut to 32 bits and widened with zeros it would come back as
    // 0xFFFFFFFF.
    EXPECT_EQ(session.result.handle, 0xFFFFFFFFFFFFFFFFull);
    // Success writes the flag as 0 even though the box was not on the dialog.
    EXPECT_EQ(session.result.alwaysUse, 0u);
}

TEST(DigitalIdSelection, PreselectsTheDefaultLineOrTheFirst)
{
    struct Case {
        uint32_t defaultIndex;
        int selected;
    };
    const Case cases[] = {{0, 0}, {2, 2}, {3, 0}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "default index " << c.defaultIndex);
        DigitalIdSelection session(Three(c.defaultIndex));
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(ListSelection(session.list), c.selected);
        EXPECT_EQ(session.ValidFrom(), FromUtf8(kThree[c.selected].validFrom));
        Click(session.ok);
        EXPECT_EQ(session.Status(), 0u);
        EXPECT_EQ(session.result.handle, reinterpret_cast<uintptr_t>(kThree[c.selected].handle));
    }
}

TEST(DigitalIdSelection, EndsAsTheUserChooses)
{
    struct Case {
        const char* what;
        std::function<void(const DigitalIdSelection&)> act;
        uint32_t status;
        uint64_t handle;
    };
    const Case cases[] = {
        {"OK right away", [](const DigitalIdSelection& s) { Click(s.ok); }, 0, 0x1002},
        {"Cancel after a click on the first line",
         [](const DigitalIdSelection& s) {
             ClickLine(s.list, 0);
             Click(s.cancel);
         },
         0x80003001u, kUntouched},
        {"a double-click on the last line",
         [](const DigitalIdSelection& s) { DoubleClickLine(s.list, 2); }, 0, 0xFFFFFFFFFFFFFFFFull},
        {"a double-click on the selected line",
         [](const DigitalIdSelection& s) { DoubleClickLine(s.list, 1); }, 0, 0x1002},
        {"Enter on the list", [](const DigitalIdSelection& s) { PressKey(s.list, VK_RETURN); }, 0, 0x1002},
        {"the Down key on the list, then OK",
         [](const DigitalIdSelection& s) {
             PressKey(s.list, VK_DOWN);
             EXPECT_EQ(s.ValidTo(), L"2028-03-01 00:00:00");
             Click(s.ok);
         },
         0, 0xFFFFFFFFFFFFFFFFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DigitalIdSelection session(Three(1));
        ASSERT_TRUE(session.Opened());
        c.act(session);
        EXPECT_EQ(session.Status(), c.status);
        EXPECT_EQ(session.result.handle, c.handle);
        // No case asks for the always-use box, so a success reports 0, while a cancel must leave
        // the caller's flag as it was.
        EXPECT_EQ(session.result.alwaysUse, c.status == 0 ? 0u : kUntouchedFlag);
    }
}

TEST(DigitalIdSelection, HandsBackTheAlwaysUseBoxAsTheUserLeftIt)
{
    struct Case {
        int clicks;
        uint32_t alwaysUse;
    };
    // An even number of clicks leaves the box clear and an odd number ticks it: 0 gives 0, 1 gives
    // 1, 2 gives 0 again.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.clicks << " clicks on the box");
        DigitalIdRequest request = Three();
        request.showAlwaysUse = true;
        DigitalIdSelection session(request);
        ASSERT_TRUE(session.Opened());
        ASSERT_NE(session.alwaysUse, nullptr);
        EXPECT_EQ(Text(session.alwaysUse), L"Always use this Digital ID (this dialog will not be displayed again)");
        EXPECT_FALSE(IsChecked(session.alwaysUse));
        for (int i = 0; i < c.clicks; ++i) {
            Click(session.alwaysUse);
            // Settles after every click, so that the dialog has dealt with it before the next
            // click or before the box is read.
            Settle(session.dialog);
        }
        EXPECT_EQ(IsChecked(session.alwaysUse), c.alwaysUse == 1);
        Click(session.ok);
        EXPECT_EQ(session.Status(), 0u);
        EXPECT_EQ(session.result.alwaysUse, c.alwaysUse);
        // The default index is 0, so the first record's handle shows that clicking the box did not
        // move the selection.
        EXPECT_EQ(session.result.handle, 0x1001u);
    }
    // Cancel hands nothing back, a ticked box neither.
    DigitalIdRequest request = Three();
    request.showAlwaysUse = true;
    DigitalIdSelection session(request);
    ASSERT_TRUE(session.Opened());
    Click(session.alwaysUse);
    Click(session.cancel);
    EXPECT_EQ(session.Status(), 0x80003001u);
    EXPECT_EQ(session.result.handle, kUntouched);
    EXPECT_EQ(session.result.alwaysUse, kUntouchedFlag);
}

// The request holds no records, so the fallback to the first line has no line to fall back to.
TEST(DigitalIdSelection, AnEmptyListHasNothingToChoose)
{
    DigitalIdRequest request;
    request.showAlwaysUse = true;
    DigitalIdSelection session(request);
    ASSERT_TRUE(session.Opened());
    EXPECT_TRUE(ListLines(session.list).empty());
    // -1 means no selection. The two placeholders and the disabled OK below follow from it.
    EXPECT_EQ(ListSelection(session.list), -1);
    EXPECT_EQ(session.ValidFrom(), kPlaceholder);
    EXPECT_EQ(session.ValidTo(), kPlaceholder);
    EXPECT_FALSE(IsEnabled(session.ok));
    // BM_CLICK clicks a disabled button too.
    Click(session.ok);
    Settle(session.dialog);
    // That nothing happens can only be shown by waiting a while. The dialog must still be up
    // afterwards, as Cancel is what ends it next.
    EXPECT_FALSE(session.EndsWithin(300)) << "a disabled OK ended the dialog";
    Click(session.cancel);
    EXPECT_EQ(session.Status(), 0x80003001u);
    EXPECT_EQ(session.result.handle, kUntouched);
}

TEST(DigitalIdSelection, CallersTextsShowAsTheyAre)
{
    // The first record has ampersands, which must be neither dropped nor doubled. The second has
    // null texts. The third has valid UTF-8 of two and three bytes, then a byte pair that is
    // invalid because 0x28 cannot follow 0xC3.
    const std::vector<DigitalIdRecord> records = {
        {"R&D <rd@corp.example>", "from & on", "&to", Handle(1)},
        {nullptr, nullptr, nullptr, Handle(2)},
        {"J\xC3\xBCrgen", "\xE2\x82\xAC", "bad \xC3\x28", Handle(3)},
    };
    struct Case {
        const char* directory;
        std::wstring shown;
    };
    const Case cases[] = {{"Sales & Marketing", L"Sales & Marketing"}, {nullptr, L""}, {"", L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory ? c.directory : "null directory");
        DigitalIdRequest request;
        request.records = records;
        request.directoryName = c.directory;
        DigitalIdSelection session(request);
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(session.Directory(), c.shown);
        EXPECT_EQ(ListLines(session.list), (std::vector<std::wstring>{L"R&D <rd@corp.example>", L"", L"J\u00fcrgen"}));
        EXPECT_EQ(session.ValidFrom(), L"from & on");
        EXPECT_EQ(session.ValidTo(), L"&to");
        ClickLine(session.list, 1);
        EXPECT_EQ(session.ValidFrom(), L"");
        EXPECT_EQ(session.ValidTo(), L"");
        ClickLine(session.list, 2);
        EXPECT_EQ(session.ValidFrom(), L"\u20ac");
        // The whole text is dropped, including the readable "bad " before the invalid bytes.
        EXPECT_EQ(session.ValidTo(), L"") << "text that is not UTF-8 reads as empty";
        Click(session.ok);
        EXPECT_EQ(session.Status(), 0u);
        // A line with an unreadable date can still be chosen and returns its own handle.
        EXPECT_EQ(session.result.handle, 3u);
    }
}
