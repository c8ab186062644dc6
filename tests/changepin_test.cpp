// The PIN change dialog through DLG_ShowChangePinDialog,
// DLG_ShowChangeTransportPIN and DLG_ShowUnblockThroughPUK: what each mode
// shows, the rule rows following the typing, Enter, and both codes handed back
// in the caller's buffers.
#include "changepin_driver.h"

#include <functional>

using namespace kvtest;
using namespace changepintest;

namespace {

// The tables pair these lines in two ways. A first prompt that is not the final try expects the
// "previously" line with the repeated-failure warning, and a later prompt on the final try expects
// the "incorrect" line with the one-attempt warning. The two flags change together in the failure
// cases, so no case tells which flag picks which line.
const std::wstring kPinPreviously = L"The PIN has previously been entered incorrectly";
const std::wstring kPinIncorrect = L"PIN incorrect";
const std::wstring kPukPreviously = L"The PUK has previously been entered incorrectly";
const std::wstring kPukIncorrect = L"PUK incorrect";
const std::wstring kRepeated = L"WARNING: Repeated login failures may lock the token!";
const std::wstring kLastAttempt = L"WARNING: You have only 1 attempt left!";

// Sets the export and the two limits and leaves the rest at the request's own defaults. Tests here
// lean on those defaults, for instance on the label "Token" in the expected headings, so a changed
// default breaks expectations far from this helper.
ChangeRequest Mode(ChangeExport call, uint32_t minLen = 4, uint32_t maxLen = 8)
{
    ChangeRequest request;
    request.call = call;
    request.minLen = minLen;
    request.maxLen = maxLen;
    return request;
}

// Asks the control for its font and reads the weight from the font's description. A control
// without a font of its own answers WM_GETFONT with null; the 0 returned then lies below FW_BOLD,
// so a bold check fails instead of reading an empty description. The font still belongs to the
// control and must not be deleted here.
LONG FontWeight(HWND control)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW description = {};
    if (!font || !GetObjectW(font, sizeof description, &description))
        return 0;
    return description.lfWeight;
}

} // namespace

// Runs the three plain exports through the flag combinations and compares the complete list of
// static texts, so an additional, missing or reordered line fails just as a wrong word does.
// Fonts, colour and position are checked apart from that, because the list of texts says nothing
// about them.
TEST(ChangePinDialog, EachModeShowsItsTexts)
{
    struct Case {
        const char* what;
        ChangeExport call;
        bool noFailures;
        bool finalTry;
        bool firstPrompt;
        std::vector<std::wstring> texts; // in the order the dialog creates them
    };
    const std::wstring change = L"Changing the PIN for \"Token\":";
    const std::wstring unlock = L"Unlocking the PIN for \"Token\":";
    const std::vector<std::wstring> pinRules = {L"Minimum PIN length 4 bytes", L"Maximum PIN length 8 bytes",
                                                L"New PIN equal to confirmed new PIN"};
    // Takes the first list by value, so the append changes a copy and the shared row lists stay as
    // they are. The second list goes behind the first, which is how the failure lines come to
    // stand in front of the rows in the cases below.
    auto with = [](std::vector<std::wstring> texts, const std::vector<std::wstring>& more) {
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    };
    const std::vector<std::wstring> changeRows =
        with({change, L"Enter old PIN:", L"Enter new PIN:", L"Confirm new PIN:"}, pinRules);
    const std::vector<std::wstring> transportRows =
        with({change, L"Enter transport PIN:", L"Enter new PIN:", L"Confirm new PIN:"}, pinRules);
    // The unblock mode has one row more than the others: the PUK's length rule, which stands
    // before the three PIN rules. That is also why its list of ticks starts with an additional
    // entry.
    const std::vector<std::wstring> unlockRows =
        with({unlock, L"Enter PUK:", L"Enter new PIN:", L"Confirm new PIN:", L"PUK length between 4 and 8 bytes"},
             pinRules);
    // The second case sets the final try and the first prompt together with "no failures" and
    // still expects the bare rows, so the absence of failures must win over both other flags.
    const Case cases[] = {
        {"change, no failures", ChangeExport::Change, true, false, false, changeRows},
        {"change, no failures but the final try: no failure lines", ChangeExport::Change, true, true, true,
         changeRows},
        {"change, failures, first prompt", ChangeExport::Change, false, false, true,
         with({kPinPreviously, kRepeated}, changeRows)},
        {"transport, failures, final try", ChangeExport::Transport, false, true, false,
         with({kPinIncorrect, kLastAttempt}, transportRows)},
        {"transport, no failures", ChangeExport::Transport, true, false, false, transportRows},
        {"unblock, failures, first prompt", ChangeExport::Unblock, false, false, true,
         with({kPukPreviously, kRepeated}, unlockRows)},
        {"unblock, failures, final try", ChangeExport::Unblock, false, true, false,
         with({kPukIncorrect, kLastAttempt}, unlockRows)},
        {"unblock, no failures", ChangeExport::Unblock, true, false, false, unlockRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Limits 0 stand for 4 and 8, also in the texts.
        ChangeRequest request = Mode(c.call, 0, 0);
        request.noFailures = c.noFailures;
        request.finalTry = c.finalTry;
        request.firstPrompt = c.firstPrompt;
        ChangeSession session(request);
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(StaticTexts(session.dialog), c.texts);
        EXPECT_EQ(Text(session.ok), L"&OK");
        EXPECT_EQ(Text(session.cancel), L"&Cancel");
        EXPECT_FALSE(session.OkEnabled());
        // Lights are expected with the policed change alone, so a plain mode must not create a
        // single one.
        EXPECT_TRUE(session.Lights().empty());
        // Only the PUK has a rule of its own, crossed while it is empty.
        const std::vector<bool> ticks = c.call == ChangeExport::Unblock ? std::vector<bool>{false, false, true, true}
                                                                        : std::vector<bool>{false, true, true};
        // With both PIN fields empty the minimum is broken (0 is below 4), while the maximum (0 is
        // not above 8) and the equality of two empty texts already hold. An empty PUK lies outside
        // 4 to 8 and so puts one more false in front.
        EXPECT_EQ(session.RuleTicks(), ticks);

        // Two failure lines come before the heading when there are failures, so the heading moves
        // from index 0 to index 2.
        const size_t heading = c.noFailures ? 0 : 2;
        EXPECT_GE(FontWeight(FindChildByText(session.dialog, c.texts[heading])), FW_BOLD) << "bold heading";
        if (!c.noFailures) {
            for (size_t i = 0; i < 2; ++i) {
                HWND line = FindChildByText(session.dialog, c.texts[i]);
                EXPECT_GE(FontWeight(line), FW_BOLD) << "bold failure line " << i;
                EXPECT_TRUE(Paints(line, RGB(255, 0, 0))) << "red failure line " << i;
            }
            // The list of texts gives the order of creation, not the place on the screen, so the
            // position needs its own check. Screen coordinates grow downwards: the smaller top is
            // the higher line.
            RECT failure = {}, title = {};
            GetWindowRect(FindChildByText(session.dialog, c.texts[0]), &failure);
            GetWindowRect(FindChildByText(session.dialog, c.texts[2]), &title);
            EXPECT_LT(failure.top, title.top) << "the failure line stands above the heading";
        }
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

// The label is UTF-8 from the caller and has to reach the heading without being trimmed or taken
// as a format string. A null label counts as an empty one and leaves just the two quotation marks.
TEST(ChangePinDialog, TheHeadingShowsTheCallersLabelAsGiven)
{
    struct Case {
        const char* label;
        std::wstring heading; // the static text's own text: "&&" shows one '&'
    };
    // The '&' is expected doubled because a static control takes a single one as the mark of an
    // underlined letter. "%s %d" must come through literally; it would not if the label were used
    // as a format itself. The two blanks behind "Co" must survive as well.
    const Case cases[] = {
        {"Card & Co  ", L"Changing the PIN for \"Card && Co  \":"},
        {nullptr, L"Changing the PIN for \"\":"},
        {"Karte M\xC3\xBCller %s %d", L"Changing the PIN for \"Karte M\x00FCller %s %d\":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "(null)");
        ChangeRequest request;
        request.label = c.label;
        ChangeSession session(request);
        ASSERT_TRUE(session.Opened());
        // The heading is the first static text only while no failure lines stand before it, so
        // this relies on the default request reporting no failures.
        EXPECT_EQ(StaticTexts(session.dialog).front(), c.heading);
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

// The steps of a case build on each other in one session, each typing onto what the field already
// holds. In the first case the new PIN grows from "1234" to "12345" and then to "123456789", where
// BACK brings it down to the permitted eight.
TEST(ChangePinDialog, RuleRowsFollowEveryKeystroke)
{
    struct Step {
        Field field;
        const wchar_t* typed; // nullptr: BACK
        bool okEnabled;
        // Both PIN fields count for the length rules. The minimum holds once the new PIN and the
        // confirmation both reach it, and either one being too long breaks the maximum: with
        // "1234" against "123456789" the minimum is met, the maximum and the equality are not. OK
        // is expected exactly when all entries are true.
        std::vector<bool> ticks; // (PUK,) minimum, maximum, equality
    };
    struct Case {
        const char* what;
        ChangeRequest request;
        std::vector<Step> steps;
    };
    // Lengths are counted in UTF-8 bytes, not characters. One \x00E9 takes two bytes, so in the
    // PUK one is too short (2), two just reach the minimum (4), four just keep the maximum (8) and
    // five break it (10). With a minimum of 10 and a maximum of 8, ten characters tick the minimum
    // but cross the maximum, so OK stays disabled at any length.
    const Case cases[] = {
        {"change, 4 to 8 bytes: the old PIN has no rule",
         Mode(ChangeExport::Change),
         {{kNew, L"1234", false, {false, true, false}},
          {kConfirm, L"123", false, {false, true, false}},
          {kConfirm, L"4", true, {true, true, true}},
          {kNew, L"5", false, {true, true, false}},
          {kConfirm, L"5", true, {true, true, true}},
          {kFirst, L"1", true, {true, true, true}},
          {kNew, L"6789", false, {true, false, false}},
          {kNew, nullptr, false, {true, true, false}},
          {kConfirm, L"678", true, {true, true, true}}}},
        {"change: a confirmation over the maximum breaks the maximum rule",
         Mode(ChangeExport::Change),
         {{kNew, L"1234", false, {false, true, false}},
          {kConfirm, L"123456789", false, {true, false, false}},
          {kConfirm, nullptr, false, {true, true, false}}}},
        {"unblock, 4 to 8 bytes: the PUK has the same limits",
         Mode(ChangeExport::Unblock),
         {{kNew, L"1234", false, {false, false, true, false}},
          {kConfirm, L"1234", false, {false, true, true, true}},
          {kFirst, L"123", false, {false, true, true, true}},
          {kFirst, L"4", true, {true, true, true, true}},
          {kFirst, L"5678", true, {true, true, true, true}},
          {kFirst, L"9", false, {false, true, true, true}},
          {kFirst, nullptr, true, {true, true, true, true}}}},
        {"unblock: a PUK of two-byte letters counts its bytes",
         Mode(ChangeExport::Unblock),
         {{kNew, L"1234", false, {false, false, true, false}},
          {kConfirm, L"1234", false, {false, true, true, true}},
          {kFirst, L"\x00E9", false, {false, true, true, true}},
          {kFirst, L"\x00E9", true, {true, true, true, true}},
          {kFirst, L"\x00E9\x00E9", true, {true, true, true, true}},
          {kFirst, L"\x00E9", false, {false, true, true, true}}}},
        {"transport, 6 to 6 bytes",
         Mode(ChangeExport::Transport, 6, 6),
         {{kNew, L"12345", false, {false, true, false}},
          {kConfirm, L"12345", false, {false, true, true}},
          {kNew, L"6", false, {false, true, false}},
          {kConfirm, L"6", true, {true, true, true}},
          {kConfirm, L"7", false, {true, false, false}}}},
        {"a minimum above the maximum is never met",
         Mode(ChangeExport::Change, 10, 8),
         {{kNew, L"12345678", false, {false, true, false}},
          {kConfirm, L"12345678", false, {false, true, true}},
          {kNew, L"90", false, {false, false, false}},
          {kConfirm, L"90", false, {true, false, true}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeSession session(c.request);
        ASSERT_TRUE(session.Opened());
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.typed ? "after typing" : "after BACK");
            if (step.typed)
                session.Type(step.field, step.typed);
            else
                session.Press(step.field, VK_BACK);
            EXPECT_EQ(session.OkEnabled(), step.okEnabled);
            EXPECT_EQ(session.RuleTicks(), step.ticks);
            // Enter does what OK would.
            if (!step.okEnabled) {
                // Enter is pressed only while a rule is broken. With all rules met it would
                // confirm and end the dialog, and the remaining steps would have no window to type
                // into.
                session.Press(step.field, VK_RETURN);
                EXPECT_TRUE(session.StillOpen()) << "Enter ended the dialog although a rule is broken";
            }
        }
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_TRUE(session.Untouched());
    }
}

// Takes both limits from the upper half of the 32-bit range, where a signed reading turns them
// negative, and checks the printed numbers as well as the ticks.
TEST(ChangePinDialog, LimitsAreUnsigned)
{
    // A minimum of 2^31 read as a signed number would be met by every PIN.
    ChangeSession session(Mode(ChangeExport::Unblock, 0x80000000u, 0xFFFFFFFFu));
    ASSERT_TRUE(session.Opened());
    const std::vector<std::wstring> texts = StaticTexts(session.dialog);
    // Stepping back four from the end is undefined for a shorter list, so the test has to stop
    // here if texts are missing.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(texts.end() - 4, texts.end()),
              (std::vector<std::wstring>{L"PUK length between 2147483648 and 4294967295 bytes",
                                         L"Minimum PIN length 2147483648 bytes",
                                         L"Maximum PIN length 4294967295 bytes",
                                         L"New PIN equal to confirmed new PIN"}));
    session.Type(kFirst, L"12345678");
    session.Type(kNew, L"12345678");
    session.Type(kConfirm, L"12345678");
    // Eight bytes lie far below 2147483648, so the PUK's rule and the minimum stay broken. The
    // maximum checks the other direction: 0xFFFFFFFF read as signed is -1, which every PIN would
    // exceed, so its tick must be true.
    EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(session.OkEnabled());
    EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
}

TEST(ChangePinDialog, EnterInAnyFieldConfirmsOnceEveryRuleHolds)
{
    // Enter ends the dialog, so each field gets a session of its own. The unblock mode is used
    // because there the first field has a rule too, and all four rules must hold before the key is
    // pressed.
    for (Field field : {kFirst, kNew, kConfirm}) {
        SCOPED_TRACE(field);
        ChangeSession session(Mode(ChangeExport::Unblock));
        ASSERT_TRUE(session.Opened());
        session.Type(kFirst, L"87654321");
        session.Type(kNew, L"1234");
        session.Type(kConfirm, L"1234");
        session.Press(field, VK_RETURN);
        EXPECT_EQ(session.Result(), KVDLG1_OK);
        EXPECT_EQ(session.OldBytes(), Utf8("87654321"));
        EXPECT_EQ(session.NewBytes(), Utf8("1234"));
    }
}

// The two codes are delivered together or not at all: when either is larger than its buffer, the
// other is held back even though it would have fitted. Capacities count UTF-8 bytes.
TEST(ChangePinDialog, HandsBothCodesBackWhenBothFit)
{
    struct Case {
        const char* what;
        ChangeExport call;
        uint32_t maxLen;
        // The literals below that start with \x00E9 are split before the "1" because a hex escape
        // takes in all the hex digits that follow; written in one piece, the "1" would become part
        // of the character.
        const wchar_t* first;
        const wchar_t* newPin;
        uint32_t oldCapacity;
        uint32_t newCapacity;
        uint32_t status;
        std::vector<uint8_t> oldBytes; // KVDLG1_OK only; otherwise nothing is written
        std::vector<uint8_t> newBytes;
    };
    // The old PIN has no length rule in the change mode, so an empty one or one of three bytes
    // still enables OK. The new PIN of nine characters needs a maximum of 12, or the maximum rule
    // would stop it before the buffer of 8 could. \x00E9 and "1" make the three bytes C3 A9 31,
    // which fit a capacity of 3 and not one of 2.
    const Case cases[] = {
        {"old PIN of 4 into 4 bytes, new PIN of 6 into 8", ChangeExport::Change, 8, L"1234", L"123456", 4, 8,
         KVDLG1_OK, Utf8("1234"), Utf8("123456")},
        {"both exactly their capacities", ChangeExport::Change, 8, L"12345678", L"87654321", 8, 8, KVDLG1_OK,
         Utf8("12345678"), Utf8("87654321")},
        {"an empty old PIN into no room", ChangeExport::Change, 8, L"", L"1234", 0, 4, KVDLG1_OK, {}, Utf8("1234")},
        {"old PIN of 5 into 4 bytes: neither code", ChangeExport::Change, 8, L"12345", L"1234", 4, 8,
         KVDLG1_E_NOT_DELIVERED, {}, {}},
        {"new PIN of 9 into 8 bytes: the old PIN neither", ChangeExport::Change, 12, L"1234", L"123456789", 8, 8,
         KVDLG1_E_NOT_DELIVERED, {}, {}},
        {"an old PIN with a two-byte letter counts its bytes", ChangeExport::Change, 8, L"\x00E9" L"1", L"1234", 3,
         4, KVDLG1_OK, {0xC3, 0xA9, '1'}, Utf8("1234")},
        {"an old PIN with a two-byte letter one byte over", ChangeExport::Change, 8, L"\x00E9" L"1", L"1234", 2, 4,
         KVDLG1_E_NOT_DELIVERED, {}, {}},
        {"the transport PIN comes back as the first code", ChangeExport::Transport, 8, L"000000", L"2468", 8, 8,
         KVDLG1_OK, Utf8("000000"), Utf8("2468")},
        {"the PUK comes back as the first code", ChangeExport::Unblock, 8, L"87654321", L"1357", 8, 8, KVDLG1_OK,
         Utf8("87654321"), Utf8("1357")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeRequest request = Mode(c.call, 4, c.maxLen);
        request.oldCapacity = c.oldCapacity;
        request.newCapacity = c.newCapacity;
        ChangeSession session(request);
        ASSERT_TRUE(session.Opened());
        session.Type(kFirst, c.first);
        session.Type(kNew, c.newPin);
        session.Type(kConfirm, c.newPin);
        // With every rule met, a refusal after the click can only come from the capacities, which
        // is what the case is about.
        ASSERT_TRUE(session.OkEnabled());
        EXPECT_EQ(session.ClickOk(), c.status);
        if (c.status == KVDLG1_OK) {
            EXPECT_EQ(session.OldBytes(), c.oldBytes);
            EXPECT_EQ(session.NewBytes(), c.newBytes);
            // The length fields go in as capacities and come back as the number of bytes
            // delivered, so an old PIN of 4 bytes and a new one of 6 must report 4 and 6, whatever
            // room there was.
            EXPECT_EQ(session.OldLength(), c.oldBytes.size());
            EXPECT_EQ(session.NewLength(), c.newBytes.size());
            EXPECT_TRUE(session.TailsUntouched());
        } else {
            EXPECT_TRUE(session.Untouched());
        }
    }
}

TEST(ChangePinDialog, CancelEscapeAndTheCloseBoxLeaveTheBuffersUntouched)
{
    struct Case {
        const char* what;
        ChangeExport call;
        // The action receives the session as an argument because the table is built before any
        // session exists.
        std::function<void(ChangeSession&)> end;
    };
    // Each way of ending is paired with a different export. That covers three ways and three
    // exports, but not their nine combinations.
    const Case cases[] = {
        {"Cancel", ChangeExport::Change, [](ChangeSession& s) { Click(s.cancel); }},
        {"Escape", ChangeExport::Transport, [](ChangeSession& s) { s.Press(kNew, VK_ESCAPE); }},
        {"the close box", ChangeExport::Unblock, [](ChangeSession& s) { CloseBox(s.dialog); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeSession session(Mode(c.call));
        ASSERT_TRUE(session.Opened());
        session.Type(kFirst, L"1234");
        session.Type(kNew, L"5678");
        session.Type(kConfirm, L"5678");
        // "1234" is long enough as a PUK as well, so the same typing enables OK in all three
        // modes. The codes could be delivered at this point, and the buffers stay untouched only
        // because the user did not confirm.
        ASSERT_TRUE(session.OkEnabled());
        c.end(session);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_TRUE(session.Untouched());
    }
}

TEST(ChangePinDialog, ThePlainExportsReadNoPolicy)
{
    // Whatever the policy fields hold, these three never look at them.
    const PinPolicySource* garbage = reinterpret_cast<const PinPolicySource*>(static_cast<uintptr_t>(0x10));
    for (ChangeExport call : {ChangeExport::Change, ChangeExport::Transport, ChangeExport::Unblock}) {
        SCOPED_TRACE(static_cast<int>(call));
        ChangeRequest request = Mode(call);
        request.policyMode = 1;
        request.policy = garbage;
        ChangeSession session(request);
        ASSERT_TRUE(session.Opened());
        EXPECT_TRUE(session.Lights().empty());
        session.Type(kFirst, L"1234");
        session.Type(kNew, L"5678");
        session.Type(kConfirm, L"5678");
        // The dialog has to work to the end, not merely open, since a policy could just as well be
        // read during typing or on OK.
        EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
        EXPECT_EQ(session.NewBytes(), Utf8("5678"));
    }
}

// Hands each of the four exports one missing piece at a time, with everything else in place, so
// that a refusal can be put down to that piece.
TEST(ChangePinExports, RefuseMissingBlocksWithoutShowingAnything)
{
    ChangePinArgs args = {"Token", 4, 8, 1, 0, 0, 0, nullptr};
    char oldPin[8], newPin[8];
    ChangePinOutput out = {oldPin, sizeof oldPin, newPin, sizeof newPin};
    // The length beside the null pointer stays at 8, so the refusal cannot be explained by a
    // buffer without room. It also gives the final checks a value to find unchanged.
    ChangePinOutput noOld = {nullptr, 8, newPin, sizeof newPin};
    ChangePinOutput noNew = {oldPin, sizeof oldPin, nullptr, 8};
    using Show = uint32_t (*)(const ChangePinArgs*, ChangePinOutput*);
    const struct {
        const char* name;
        Show show;
    } exports[] = {
        {"DLG_ShowChangePinDialog", KV(DLG_ShowChangePinDialog)},
        {"DLG_ShowChangeTransportPIN", KV(DLG_ShowChangeTransportPIN)},
        {"DLG_ShowUnblockThroughPUK", KV(DLG_ShowUnblockThroughPUK)},
        {"DLG_ShowChangePolicedPinDialog", KV(DLG_ShowChangePolicedPinDialog)},
    };
    for (const auto& e : exports) {
        const struct {
            const char* what;
            const ChangePinArgs* args;
            ChangePinOutput* out;
        } cases[] = {
            {"no arguments", nullptr, &out},
            {"no output", &args, nullptr},
            {"no buffer for the first code", &args, &noOld},
            {"no buffer for the new PIN", &args, &noNew},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(e.name) + ", " + c.what);
            // The local copies let the lambda capture plain pointers by value. The blocks they
            // point to live in the test body and have to outlast the call.
            Show show = e.show;
            const ChangePinArgs* a = c.args;
            ChangePinOutput* o = c.out;
            auto call = Async([=] { return show(a, o); });
            // A dialog would keep the call waiting; a refused call returns at once.
            EXPECT_EQ(call.Get(5000), KVDLG1_E_NOT_DELIVERED);
            EXPECT_TRUE(TopWindows().empty());
        }
    }
    // Both blocks have been through all four exports by now. A refused call must not turn the
    // capacity into a delivered length, not even into 0.
    EXPECT_EQ(noOld.oldPinLength, 8u);
    EXPECT_EQ(noNew.newPinLength, 8u);
}
