// The PIN entry dialog through DLG_ShowPinDialog and DLG_ShowPinDialogEx: what
// it shows for the caller's flags and counters, its length rules, Enter, and
// the PIN handed back in the caller's buffer.
#include "pin_driver.h"

using namespace kvtest;
using namespace pintest;

namespace {

const std::wstring kPreviously = L"The PIN has previously been entered incorrectly";
const std::wstring kIncorrect = L"PIN incorrect";
// The counter form adds a line break and the number of tries to this text. The warning for the
// last attempt stands without such a line.
const std::wstring kRepeated = L"WARNING: Repeated login failures may lock the token!";
const std::wstring kLastAttempt = L"WARNING: You have only 1 attempt left!";

// Selects the counter export, because the flag form's argument block has no room for the two
// counters and they would be dropped.
PinRequest Counters(uint32_t maxTries, uint32_t triesLeft, bool firstPrompt = false)
{
    PinRequest request;
    request.call = PinExport::PinEx;
    request.maxTries = maxTries;
    request.triesLeft = triesLeft;
    request.firstPrompt = firstPrompt;
    return request;
}

PinRequest Flags(bool noFailures, bool finalTry, bool firstPrompt)
{
    PinRequest request;
    request.noFailures = noFailures;
    request.finalTry = finalTry;
    request.firstPrompt = firstPrompt;
    return request;
}

// The calls stay with the flag form, and the default flags report no failures. The capacity is
// separate from the maximum length, so a test can let the dialog accept a PIN that the caller's
// buffer cannot hold.
PinRequest Limits(uint32_t minLen, uint32_t maxLen, uint32_t capacity = 64)
{
    PinRequest request;
    request.minLen = minLen;
    request.maxLen = maxLen;
    request.capacity = capacity;
    return request;
}

} // namespace

TEST(PinEntryDialog, FailureLinesFollowTheFlagsAndCounters)
{
    struct Case {
        const char* what;
        PinRequest request;
        std::vector<std::wstring> failureLines; // failure text, warning text; none when empty
    };
    // The final-try flag brings up the failure lines even where the flag for no failures is set,
    // and the first prompt only changes the wording of the first line. With counters, equal values
    // mean no failures, except that one try left always gives the last-attempt warning: 1 of 1
    // shows it although both are equal. None left is not a last attempt and gets the general
    // warning with "0 tries".
    const Case cases[] = {
        {"no failures", Flags(true, false, false), {}},
        {"no failures, first prompt", Flags(true, false, true), {}},
        {"failures", Flags(false, false, false), {kIncorrect, kRepeated}},
        {"failures, first prompt", Flags(false, false, true), {kPreviously, kRepeated}},
        {"final try", Flags(true, true, false), {kIncorrect, kLastAttempt}},
        {"final try after failures", Flags(false, true, true), {kPreviously, kLastAttempt}},
        {"counters: all tries left", Counters(3, 3), {}},
        {"counters: 2 of 3 left", Counters(3, 2), {kIncorrect, kRepeated + L"\nYou have 2 tries remaining"}},
        {"counters: 3 of 5 left, first prompt", Counters(5, 3, true),
         {kPreviously, kRepeated + L"\nYou have 3 tries remaining"}},
        {"counters: 1 of 3 left", Counters(3, 1), {kIncorrect, kLastAttempt}},
        {"counters: 1 of 1 left", Counters(1, 1), {kIncorrect, kLastAttempt}},
        {"counters: none of 3 left", Counters(3, 0), {kIncorrect, kRepeated + L"\nYou have 0 tries remaining"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinRequest request = c.request;
        // Set for every case, so that the two rule lines expected below can name fixed numbers.
        request.minLen = 4;
        request.maxLen = 8;
        PinSession session(request);
        ASSERT_TRUE(session.Opened());
        // Static texts in the order they were created: the login line comes
        // first although the failure lines stand above it.
        std::vector<std::wstring> expected = {L"To log in to \"Token\""};
        // The failure lines go between the login line and the prompt. A case with failures expects
        // six texts in all, one without expects four.
        expected.insert(expected.end(), c.failureLines.begin(), c.failureLines.end());
        expected.insert(expected.end(),
                        {L"Enter PIN:", L"Minimum PIN length 4 bytes", L"Maximum PIN length 8 bytes"});
        EXPECT_EQ(StaticTexts(session.dialog), expected);
        if (!c.failureLines.empty()) {
            RECT failure = {}, login = {};
            GetWindowRect(FindChildByText(session.dialog, c.failureLines[0]), &failure);
            GetWindowRect(FindChildByText(session.dialog, expected[0]), &login);
            EXPECT_LT(failure.top, login.top) << "the failure line stands above the login line";
        }
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

TEST(PinEntryDialog, ShowsTheCallersLabelAsTyped)
{
    struct Case {
        const char* label;
        std::wstring loginLine; // the static text's own text: "&&" shows one '&'
    };
    // Blanks, tabs and line ends are cut from the end of the label only; the two leading spaces
    // stay. The ampersand is doubled because a static control takes a single one as the mark of an
    // access key. A null label leaves the quotes empty. The last label is UTF-8, where the bytes
    // C3 BC become the single character U+00FC.
    const Case cases[] = {
        {"  Card & Co \t\r\n", L"To log in to \"  Card && Co\""},
        {nullptr, L"To log in to \"\""},
        {"Karte M\xC3\xBCller", L"To log in to \"Karte M\x00FCller\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "(null)");
        PinRequest request;
        request.label = c.label;
        PinSession session(request);
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(StaticTexts(session.dialog).front(), c.loginLine);
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

TEST(PinEntryDialog, OkIsEnabledExactlyWhileBothRulesHold)
{
    struct Step {
        const wchar_t* typed; // nullptr: BACK
        bool okEnabled;
        bool minTick;
        bool maxTick;
    };
    struct Case {
        const char* what;
        uint32_t minLen;
        uint32_t maxLen;
        std::vector<Step> steps;
    };
    // Lengths are counted in UTF-8 bytes and both limits are inclusive. In the first case the
    // field holds 3, 4, 8, 9 and, after BACK, 8 bytes. In the second it holds 2, 3, 4, 8 and 9,
    // since U+00E9 takes two bytes. With minimum 0 the opening state still has the minimum
    // crossed, and the rules are applied at the first change. With maximum 0 a single digit passes
    // the minimum and breaks the maximum.
    const Case cases[] = {
        {"ASCII, 4 to 8 bytes", 4, 8,
         {{L"123", false, false, true},
          {L"4", true, true, true},
          {L"5678", true, true, true},
          {L"9", false, true, false},
          {nullptr, true, true, true}}},
        {"an accented letter counts two bytes", 4, 8,
         {{L"\x00E9", false, false, true},
          {L"1", false, false, true},
          {L"2", true, true, true},
          {L"\x00E9\x00E9", true, true, true},
          {L"3", false, true, false}}},
        {"minimum 0: the first change decides, an empty PIN passes", 0, 8,
         {{L"1", true, true, true}, {nullptr, true, true, true}}},
        {"maximum 0: no PIN but the empty one", 0, 0, {{L"1", false, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinSession session(Limits(c.minLen, c.maxLen));
        ASSERT_TRUE(session.Opened());
        // Whatever the limits, the dialog opens with OK disabled, the minimum
        // rule crossed and the maximum rule ticked.
        EXPECT_FALSE(session.OkEnabled());
        EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{false, true}));
        // The steps build on each other in the same dialog, so their order matters.
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.typed ? "after typing" : "after BACK");
            if (step.typed)
                session.Type(step.typed);
            else
                session.Press(VK_BACK);
            EXPECT_EQ(session.OkEnabled(), step.okEnabled);
            EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{step.minTick, step.maxTick}));
        }
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

TEST(PinEntryDialog, EnterConfirmsOnlyAValidPin)
{
    struct Case {
        const char* what;
        const wchar_t* typed;
        bool ends;
    };
    const Case cases[] = {
        {"PIN too short", L"123", false},
        {"PIN too long", L"123456789", false},
        {"valid PIN", L"1234", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinSession session(Limits(4, 8));
        ASSERT_TRUE(session.Opened());
        session.Type(c.typed);
        session.Press(VK_RETURN);
        // Enter must have no effect on a PIN outside the limits. The dialog is then still waiting,
        // and Cancel ends the call before the next case starts.
        if (!c.ends) {
            EXPECT_TRUE(session.StillOpen());
            EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
            continue;
        }
        EXPECT_EQ(session.Result(), KVDLG1_OK);
        EXPECT_EQ(session.Bytes(), Utf8("1234"));
    }
}

TEST(PinEntryDialog, HandsThePinBackByteForByte)
{
    struct Case {
        const char* what;
        const wchar_t* typed;
        uint32_t capacity;
        uint32_t status;
        std::vector<uint8_t> bytes; // KVDLG1_OK only; otherwise the buffer is untouched
    };
    // A PIN is handed back whole or not at all: "1234" with capacity 3 gives the status of a
    // cancelled dialog, not three bytes. The surrogate pair D83D DE00 is one character, U+1F600,
    // and takes the four bytes F0 9F 98 80. The letter a followed by U+00E9 makes three bytes, one
    // too many for capacity 2.
    const Case cases[] = {
        {"four digits", L"1234", 8, KVDLG1_OK, Utf8("1234")},
        {"exactly the capacity", L"1234", 4, KVDLG1_OK, Utf8("1234")},
        {"one byte over the capacity", L"1234", 3, KVDLG1_E_NOT_CONFIRMED, {}},
        {"an accented letter: two bytes", L"\x00E9", 2, KVDLG1_OK, {0xC3, 0xA9}},
        {"an accented letter one byte over", L"a\x00E9", 2, KVDLG1_E_NOT_CONFIRMED, {}},
        {"a character beyond the basic plane: four bytes", L"\xD83D\xDE00", 4, KVDLG1_OK, {0xF0, 0x9F, 0x98, 0x80}},
        {"capacity 0: the empty PIN", L"", 0, KVDLG1_OK, {}},
        {"capacity 0: one byte over", L"1", 0, KVDLG1_E_NOT_CONFIRMED, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limits of 0 to 16 bytes admit every PIN in the table, so the capacity alone decides
        // the outcome.
        PinSession session(Limits(0, 16, c.capacity));
        ASSERT_TRUE(session.Opened());
        session.Type(c.typed);
        if (!*c.typed) {
            // An empty PIN can be confirmed once the text has changed.
            session.Type(L"x");
            session.Press(VK_BACK);
        }
        // Shows that the dialog itself accepted the PIN. A refusal below then comes from the
        // capacity and not from a length rule.
        ASSERT_TRUE(session.OkEnabled());
        EXPECT_EQ(session.ClickOk(), c.status);
        if (c.status == KVDLG1_OK) {
            EXPECT_EQ(session.Bytes(), c.bytes);
            EXPECT_EQ(session.Length(), c.bytes.size());
            // Where the PIN fills the buffer exactly, this still checks the extra byte behind the
            // capacity.
            EXPECT_TRUE(session.TailUntouched());
        } else {
            // This covers the length field too, which must still hold the capacity and not the
            // length that would have been needed.
            EXPECT_TRUE(session.Untouched());
        }
    }
}

TEST(PinEntryDialog, CancelLeavesTheBufferUntouched)
{
    for (PinExport call : {PinExport::Pin, PinExport::PinEx}) {
        PinRequest request = Limits(0, 8);
        request.call = call;
        PinSession session(request);
        ASSERT_TRUE(session.Opened());
        session.Type(L"1234");
        // Makes sure a PIN was ready to be handed back, so the untouched buffer is the effect of
        // Cancel and not of a PIN that was refused.
        ASSERT_TRUE(session.OkEnabled());
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_TRUE(session.Untouched());
    }
}

TEST(PinEntryDialog, CounterFormHandsThePinBack)
{
    // Two of three tries left also brings up the failure lines, so the PIN is handed back from the
    // dialog in its fuller layout.
    PinRequest request = Counters(3, 2);
    request.minLen = 4;
    request.maxLen = 8;
    PinSession session(request);
    ASSERT_TRUE(session.Opened());
    session.Type(L"4321");
    Screenshot("pin_entry_counter_form");
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("4321"));
}

TEST(PinEntryDialog, Screenshot)
{
    PinRequest request = Flags(false, false, true);
    request.label = "Demo Token";
    request.minLen = 4;
    request.maxLen = 8;
    PinSession session(request);
    ASSERT_TRUE(session.Opened());
    // Two bytes are below the minimum of 4, so the picture shows one rule crossed and one ticked.
    // OK is disabled in this state, which is why the dialog is ended with Cancel.
    session.Type(L"12");
    Screenshot("pin_entry_flag_form");
    EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
}

TEST(PinEntryExports, RefuseMissingBlocksWithoutShowingAnything)
{
    // These blocks are complete, so in each case the null pointer is the only reason to refuse the
    // call.
    PinDialogArgs args = {"Token", 0, 8, 1, 0, 0};
    PinDialogArgsEx argsEx = {"Token", 0, 8, 0, 3, 3};
    uint8_t bytes[8];
    PinBuffer pin = {bytes, sizeof bytes};
    // A block that is present and claims eight bytes, but has no memory behind it.
    PinBuffer noData = {nullptr, 8};
    struct Case {
        const char* what;
        std::function<uint32_t()> call;
    };
    const Case cases[] = {
        {"DLG_ShowPinDialog, no arguments", [&] { return KV(DLG_ShowPinDialog)(nullptr, &pin); }},
        {"DLG_ShowPinDialog, no buffer", [&] { return KV(DLG_ShowPinDialog)(&args, nullptr); }},
        {"DLG_ShowPinDialog, no data", [&] { return KV(DLG_ShowPinDialog)(&args, &noData); }},
        {"DLG_ShowPinDialogEx, no arguments", [&] { return KV(DLG_ShowPinDialogEx)(nullptr, &pin); }},
        {"DLG_ShowPinDialogEx, no buffer", [&] { return KV(DLG_ShowPinDialogEx)(&argsEx, nullptr); }},
        {"DLG_ShowLegalPinDialog, no arguments", [&] { return KV(DLG_ShowLegalPinDialog)(nullptr, &pin); }},
        {"DLG_ShowLegalPinDialog, no buffer", [&] { return KV(DLG_ShowLegalPinDialog)(&args, nullptr); }},
        {"DLG_ShowLegalPinDialogEx, no arguments", [&] { return KV(DLG_ShowLegalPinDialogEx)(nullptr, &pin); }},
        {"DLG_ShowLegalPinDialogEx, no buffer", [&] { return KV(DLG_ShowLegalPinDialogEx)(&argsEx, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs on a thread of its own, so that a dialog opened by mistake makes the wait below
        // fail and does not block the test itself.
        auto call = Async(c.call);
        // A dialog would keep the call waiting; a refused call returns at once.
        EXPECT_EQ(call.Get(5000), KVDLG1_E_NOT_DELIVERED);
        EXPECT_TRUE(TopWindows().empty());
    }
}
