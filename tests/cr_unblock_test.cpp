// The off-line unblock by challenge and response through
// DLG_ShowUnblockThroughCR: what the dialog shows, the response field's filter
// and length rule, the new PIN's rules, when OK and Enter accept, and what is
// handed back in the caller's buffers.
#include "AsciiLimitCases.h"
#include "support/Registry.h"
#include "unblock_driver.h"

#include <cstring>
#include <string>

using namespace kvtest;
using namespace unblocktest;

namespace {

// Sixteen digits make the eight bytes a default request expects. Digits of both cases are mixed on
// purpose: "ab" and "EF" must decode alike, to AB and EF in the bytes below.
const std::wstring kSixteenDigits = L"0123456789abcDEF";
const std::vector<uint8_t> kSixteenDigitBytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

// Each byte holds its own index, so a byte that is lost, doubled or out of place shows in the
// expected text: two bytes read "0001", and the ninth and tenth read "0809". From 256 on the
// values start again at 0.
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

// Copies the bytes up to the terminator and leaves the terminator out, as the dialog hands its PIN
// back without one. Nothing is converted: callers write characters beyond ASCII as UTF-8 escapes
// themselves.
std::vector<uint8_t> Utf8(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// A control without a font of its own answers null and counts as not bold. The order of the
// conditions matters, since the weight means something only after GetObjectW has filled the
// description.
bool IsBold(HWND control)
{
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW description = {};
    return font && GetObjectW(font, sizeof description, &description) && description.lfWeight >= FW_BOLD;
}

} // namespace

// Compares the fixed texts, the challenge panel and the serial panel separately, because the lines
// in the panels depend on the length of the data while the other texts keep their number and
// order.
TEST(CrUnblockDialog, ShowsTheLabelTheChallengeAndTheSerialNumber)
{
    struct Case {
        const char* what;
        const char* label;
        const char* serial;
        std::vector<uint8_t> challenge;
        // The request still carries eight challenge bytes in this case, so the empty panel has to
        // come from the null pointer and not from a length of zero.
        bool nullChallenge;
        std::wstring heading;
        std::vector<std::wstring> challengeLines;
        std::vector<std::wstring> serialLines;
    };
    // The challenge shows two bytes to a group and eight groups to a line. A complete group is
    // followed by a blank, except at the end of a full line: 20 bytes give one full line without
    // it and then "1011 1213 " with it. The serial is grouped by four characters, not bytes, so
    // the nine UTF-8 bytes of its first four letters form one group. In "S&N 1" the serial's own
    // blank is the fourth character, hence two blanks before the "1".
    const Case cases[] = {
        {"16 bytes: one line of eight groups, the final blank dropped", "Token", "12345678", Counting(16), false,
         L"Unlocking the PIN for \"Token\":", {L"0001 0203 0405 0607 0809 0A0B 0C0D 0E0F"}, {L"1234 5678 "}},
        {"20 bytes: eight groups, then two", "Token", "12345678", Counting(20), false,
         L"Unlocking the PIN for \"Token\":", {L"0001 0203 0405 0607 0809 0A0B 0C0D 0E0F", L"1011 1213 "},
         {L"1234 5678 "}},
        {"upper-case digits; a serial of ten characters as text", "Token", "AB12cd34EF", {0xAB, 0xCD, 0xEF}, false,
         L"Unlocking the PIN for \"Token\":", {L"ABCD EF"}, {L"AB12 cd34 EF"}},
        {"the label unchanged, trailing blanks and '&' included; '&' in the serial", "Smith & Co  ", "S&N 1",
         {0x12}, false, L"Unlocking the PIN for \"Smith & Co  \":", {L"12"}, {L"S&N  1"}},
        {"UTF-8 label and serial", "K\xC3\xA4rtchen", "\xC3\x84\xC3\x96\xC3\x9C\xE2\x82\xAC" "12",
         Counting(2), false, L"Unlocking the PIN for \"K\x00E4rtchen\":", {L"0001 "}, {L"\x00C4\x00D6\x00DC\x20AC 12"}},
        {"no challenge bytes: an empty panel", "Token", "", {}, false, L"Unlocking the PIN for \"Token\":", {}, {}},
        {"null label, serial and challenge", nullptr, nullptr, Counting(8), true, L"Unlocking the PIN for \"\":",
         {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrRequest request;
        request.label = c.label;
        request.serial = c.serial;
        request.challenge = c.challenge;
        request.nullChallenge = c.nullChallenge;
        CrSession session(request);
        ASSERT_TRUE(session.Opened());
        // The last four lines state the limits of the default request: 8 response bytes and a PIN
        // of 4 to 8. Changing those defaults changes these texts.
        const std::vector<std::wstring> texts = {c.heading,
                                                 L"Challenge:",
                                                 L"Token serial number:",
                                                 L"Response:",
                                                 L"Enter new PIN:",
                                                 L"Confirm new PIN:",
                                                 L"Response is 8 bytes long",
                                                 L"Minimum PIN length 4 bytes",
                                                 L"Maximum PIN length 8 bytes",
                                                 L"PIN equal to Confirmed PIN"};
        EXPECT_EQ(session.Texts(), texts);
        EXPECT_EQ(session.ChallengeLines(), c.challengeLines);
        EXPECT_EQ(session.SerialLines(), c.serialLines);
        const std::vector<HWND> statics = ChildrenOfClass(session.dialog, L"Static");
        ASSERT_FALSE(statics.empty());
        EXPECT_TRUE(IsBold(statics.front())) << "the heading is not bold";
        for (HWND text : statics) {
            // A static whose parent is not the dialog itself sits in one of the two panels. The
            // other labels directly on the dialog are passed over, because only the heading and
            // the panel lines have to be bold.
            if (GetParent(text) != session.dialog) {
                EXPECT_TRUE(IsBold(text)) << "a panel line is not bold";
            }
        }
        EXPECT_EQ(Text(session.ok), L"&OK");
        EXPECT_EQ(Text(session.cancel), L"&Cancel");
        // Before the first change every rule reads as broken but the two the
        // dialog starts with as met, and OK waits.
        EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{false, false, true, true}));
        EXPECT_FALSE(session.OkEnabled());
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_TRUE(session.Untouched());
    }
}

// The steps share one response field, so each expected text includes what earlier steps left
// there. A refused character has to leave both the text and the caret as they were and give one
// beep.
TEST(CrUnblockDialog, RefusedResponseCharactersBeepAndChangeNothing)
{
    CrSession session(CrRequest{});
    ASSERT_TRUE(session.Opened());
    struct Step {
        const char* what;
        long caretBefore; // -1: where it is
        std::wstring typed;
        std::wstring text;
        long caret;
        unsigned beeps;
    };
    // Blanks pass the filter along with hex digits: " F" typed at position 2 turns "12aB" into "12
    // FaB" and moves the caret to 4. The last step types a character that Unicode classes as a
    // digit, so a filter that asked for digits in general, and not for the ASCII ones, would let
    // it in.
    const Step steps[] = {
        {"digits and letters of both cases", -1, L"12aB", L"12aB", 4, 0},
        {"a g at the end", -1, L"g", L"12aB", 4, 1},
        {"an x in the middle", 2, L"x", L"12aB", 2, 1},
        {"a blank and an F in the middle", 2, L" F", L"12 FaB", 4, 0},
        {"a z at the start", 0, L"z", L"12 FaB", 0, 1},
        {"a non-ASCII digit", 6, L"\x0663", L"12 FaB", 6, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Equal start and end place the caret without selecting anything. A selection would be
        // replaced by the typed character and so change the text even where that character is
        // refused.
        if (step.caretBefore >= 0)
            SendMessageW(session.response, EM_SETSEL, step.caretBefore, step.caretBefore);
        // The counter runs on across steps, so only the difference belongs to this one.
        const unsigned before = Beeps();
        TypeText(session.response, step.typed);
        EXPECT_EQ(session.ResponseText(), step.text);
        const TextSelection selection = Selection(session.response);
        EXPECT_EQ(selection.from, step.caret);
        EXPECT_EQ(selection.to, step.caret);
        EXPECT_EQ(Beeps() - before, step.beeps);
    }
    // Text that arrives whole leaves the caret at its start: it goes back to 0,
    // not before it.
    const unsigned before = Beeps();
    SendMessageW(session.response, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"zz"));
    Settle(session.response);
    // WM_SETTEXT replaced the whole content, so undoing it means bringing back the last accepted
    // text and not just removing a character. Two bad letters arriving in one change still give a
    // single beep.
    EXPECT_EQ(session.ResponseText(), L"12 FaB");
    const TextSelection selection = Selection(session.response);
    EXPECT_EQ(selection.from, 0);
    EXPECT_EQ(selection.to, 0);
    EXPECT_EQ(Beeps() - before, 1u);
}

// The length rule counts complete pairs of digits and ignores blanks wherever they stand. OK
// follows this rule alone here, because the request sets no PIN minimum and both PIN fields stay
// empty.
TEST(CrUnblockDialog, TheResponseMustHaveTheExpectedNumberOfBytes)
{
    struct Step {
        const char* what;
        std::function<void(CrSession&)> act;
        bool met;
    };
    // The returned lambda keeps its own copy of the text, since it runs long after the call that
    // made it. The entries in the table that capture by reference refer to these helpers, which
    // live until the end of the test.
    auto typing = [](std::wstring text) { return [text](CrSession& s) { TypeText(s.response, text); }; };
    auto back = [](CrSession& s) { PressKey(s.response, VK_BACK); };
    auto caretTo = [](long at) {
        return [at](CrSession& s) { SendMessageW(s.response, EM_SETSEL, at, at); };
    };
    struct Case {
        const char* what;
        uint32_t responseLength;
        std::vector<Step> steps;
    };
    // Fifteen digits are 7 pairs and too few, 16 and 17 both make 8, and 18 make 9, which is too
    // many. With an expected length of 0 a single digit still counts as nothing, and the second
    // digit completes a pair and breaks the rule.
    const Case cases[] = {
        {"8 bytes",
         8,
         {{"15 digits", typing(L"0123456789ABCDE"), false},
          {"16 digits", typing(L"F"), true},
          {"17 digits: the odd digit does not count", typing(L"0"), true},
          {"18 digits", typing(L"1"), false},
          {"back to 16", [&](CrSession& s) { back(s); back(s); }, true},
          {"blanks at the end", typing(L"  "), true},
          {"a blank in the middle", [&](CrSession& s) { caretTo(4)(s); typing(L" ")(s); }, true},
          {"a blank at the start", [&](CrSession& s) { caretTo(0)(s); typing(L" ")(s); }, true}}},
        {"0 bytes",
         0,
         {{"a blank", typing(L" "), true},
          {"blanks and a single digit", typing(L" 1"), true},
          {"a pair", typing(L"2"), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrRequest request;
        request.responseLength = c.responseLength;
        request.minPinLength = 0;
        CrSession session(request);
        ASSERT_TRUE(session.Opened());
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.act(session);
            Settle(session.response);
            // The PIN fields are empty, which meets both PIN rules with no minimum.
            EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{step.met, true, true, true}));
            EXPECT_EQ(session.OkEnabled(), step.met);
        }
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

// Covers what typing does to the fields as well as to the ticks. Unlike the PIN change dialog,
// which keeps a text that is too long and crosses the maximum rule, this one takes the additional
// character back.
TEST(CrUnblockDialog, TheNewPinMustMeetItsRules)
{
    struct Step {
        const char* what;
        // A pointer to the member, not a window handle: the table is built before the sessions,
        // and every case opens a new dialog with new handles.
        HWND CrSession::*field;
        std::wstring typed;
        size_t newMasks;
        size_t confirmMasks;
        std::vector<bool> ticks; // response, minimum, maximum, equality
    };
    struct Case {
        const char* what;
        uint32_t minPinLength;
        uint32_t maxPinLength;
        std::vector<Step> steps;
        std::vector<uint8_t> pin; // handed back on OK
    };
    HWND CrSession::*newPin = &CrSession::newPin;
    HWND CrSession::*confirm = &CrSession::confirm;
    // The minimum needs both fields: "1234" against "12" still breaks it. While the new PIN is
    // below its minimum, a confirmation of nine characters may stay; once the new PIN reaches
    // four, the confirmation falls back to its last accepted text, here the empty one, and has to
    // be typed again. A maximum of 0 means no limit, so 20 characters pass.
    const Case cases[] = {
        {"minimum 4, maximum 8",
         4,
         8,
         {{"new PIN below the minimum", newPin, L"12", 2, 0, {true, false, true, false}},
          {"equal PINs below the minimum", confirm, L"12", 2, 2, {true, false, true, true}},
          {"new PIN at the minimum, confirmation below", newPin, L"34", 4, 2, {true, false, true, false}},
          {"both at the minimum and equal", confirm, L"34", 4, 4, {true, true, true, true}},
          {"new PIN at the maximum", newPin, L"5678", 8, 4, {true, true, true, false}},
          {"a ninth character is undone", newPin, L"9", 8, 4, {true, true, true, false}},
          {"equal at the maximum", confirm, L"5678", 8, 8, {true, true, true, true}}},
         Utf8("12345678")},
        {"a confirmation beyond the maximum waits for the new PIN's minimum",
         4,
         8,
         {{"new PIN below the minimum", newPin, L"12", 2, 0, {true, false, true, false}},
          {"confirmation beyond the maximum is kept", confirm, L"123456789", 2, 9, {true, false, true, false}},
          {"then undone to its last accepted text", newPin, L"34", 4, 0, {true, false, true, false}},
          {"confirmation typed again", confirm, L"1234", 4, 4, {true, true, true, true}}},
         Utf8("1234")},
        {"no minimum, no maximum",
         0,
         0,
         {{"a long new PIN", newPin, L"1234567890abcdefghij", 20, 0, {true, true, true, false}},
          {"the same confirmation", confirm, L"1234567890abcdefghij", 20, 20, {true, true, true, true}}},
         Utf8("1234567890abcdefghij")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrRequest request;
        request.minPinLength = c.minPinLength;
        request.maxPinLength = c.maxPinLength;
        // Room for the longest PIN in the table, 20 bytes, so that the click on OK depends on the
        // rules and not on the capacity.
        request.pinCapacity = 32;
        CrSession session(request);
        ASSERT_TRUE(session.Opened());
        // The response is completed first, which keeps the first tick true in every step and
        // leaves OK to the PIN rules.
        TypeText(session.response, kSixteenDigits);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            TypeText(session.*step.field, step.typed);
            EXPECT_EQ(session.Masks(session.newPin), step.newMasks);
            EXPECT_EQ(session.Masks(session.confirm), step.confirmMasks);
            EXPECT_EQ(session.RuleTicks(), step.ticks);
            // The response and maximum ticks are true throughout this table, so the minimum and
            // the equality decide about OK.
            EXPECT_EQ(session.OkEnabled(), step.ticks[1] && step.ticks[3]);
        }
        EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
        EXPECT_EQ(session.PinBytes(), c.pin);
        EXPECT_EQ(session.ResponseBytes(), kSixteenDigitBytes);
    }
}

// Enter is tried in all three fields while the confirmation is one character short, then once more
// after the missing character. The response is complete from the start, so the PIN rules alone
// hold Enter back.
TEST(CrUnblockDialog, EnterAcceptsExactlyWhenOkIsEnabled)
{
    CrSession session(CrRequest{});
    ASSERT_TRUE(session.Opened());
    TypeText(session.response, kSixteenDigits);
    TypeText(session.newPin, L"1234");
    TypeText(session.confirm, L"123");
    for (HWND field : {session.response, session.newPin, session.confirm}) {
        PressKey(field, VK_RETURN);
        EXPECT_TRUE(session.StillOpen()) << "Enter accepted while OK was disabled";
    }
    TypeText(session.confirm, L"4");
    ASSERT_TRUE(session.OkEnabled());
    PressKey(session.confirm, VK_RETURN);
    EXPECT_EQ(session.Result(), KVDLG1_OK);
    EXPECT_EQ(session.PinBytes(), Utf8("1234"));
    EXPECT_EQ(session.ResponseBytes(), kSixteenDigitBytes);
}

// The response and the PIN are handed back together or not at all. The two failing cases each make
// one buffer a byte too small while the other is large enough, and expect both to stay untouched.
TEST(CrUnblockDialog, AnswersAreHandedBackOnlyWhenBothFit)
{
    struct Case {
        const char* what;
        uint32_t responseLength;
        uint32_t minPinLength;
        std::wstring response;
        std::wstring pin;
        uint32_t responseCapacity;
        uint32_t pinCapacity;
        uint32_t status;
        std::vector<uint8_t> responseBytes; // on success
        std::vector<uint8_t> pinBytes;
    };
    // The second case types blanks and an odd last digit; they are dropped, and the 16 paired
    // digits fill the 8 bytes exactly. The PIN of 6 bytes likewise fills its 6, so a terminator
    // would have no room. In the last case nothing is to be delivered, and a capacity of 0 is
    // enough.
    const Case cases[] = {
        {"both fit with room", 8, 4, kSixteenDigits, L"123456", 16, 16, KVDLG1_OK, kSixteenDigitBytes,
         Utf8("123456")},
        {"both fit exactly, no terminator", 8, 4, L"01 23 45 67 89 ab cd ef 1", L"123456", 8, 6, KVDLG1_OK,
         kSixteenDigitBytes, Utf8("123456")},
        {"the PIN one byte over", 8, 4, kSixteenDigits, L"123456", 8, 5, KVDLG1_E_NOT_DELIVERED, {}, {}},
        {"the response one byte over", 8, 4, kSixteenDigits, L"123456", 7, 6, KVDLG1_E_NOT_DELIVERED, {}, {}},
        {"nothing to hand back, no room", 0, 0, L"", L"", 0, 0, KVDLG1_OK, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrRequest request;
        request.responseLength = c.responseLength;
        request.minPinLength = c.minPinLength;
        request.maxPinLength = 0;
        request.responseCapacity = c.responseCapacity;
        request.pinCapacity = c.pinCapacity;
        CrSession session(request);
        ASSERT_TRUE(session.Opened());
        // The empty case still needs a change for the rules to be evaluated.
        TypeText(session.response, c.response.empty() ? L" " : c.response);
        TypeText(session.newPin, c.pin);
        TypeText(session.confirm, c.pin);
        // Typing has met all the rules, so the status after the click tells about the buffers
        // alone.
        ASSERT_TRUE(session.OkEnabled());
        EXPECT_EQ(session.ClickOk(), c.status);
        if (c.status == KVDLG1_OK) {
            // On success the length fields report what was delivered and no longer the capacity: 8
            // and 6 in the first case, although both buffers hold 16.
            EXPECT_EQ(session.ResponseLength(), c.responseBytes.size());
            EXPECT_EQ(session.ResponseBytes(), c.responseBytes);
            EXPECT_EQ(session.PinLength(), c.pinBytes.size());
            EXPECT_EQ(session.PinBytes(), c.pinBytes);
            EXPECT_TRUE(session.TailsUntouched());
        } else {
            EXPECT_TRUE(session.Untouched());
        }
    }
}

// Both answers are complete and OK is enabled before the dialog is left, so the untouched buffers
// show that input is handed back on confirmation only and not while it is typed.
TEST(CrUnblockDialog, CancelAndTheCloseBoxLeaveTheBuffersUntouched)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        CrSession session(CrRequest{});
        ASSERT_TRUE(session.Opened());
        TypeText(session.response, kSixteenDigits);
        TypeText(session.newPin, L"1234");
        TypeText(session.confirm, L"1234");
        ASSERT_TRUE(session.OkEnabled());
        if (closeBox)
            CloseBox(session.dialog);
        else
            Click(session.cancel);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_TRUE(session.Untouched());
    }
}

// The calls run directly on the test's own thread. They have to return by themselves, since a
// dialog that did open would hold the test here with nobody to close it.
TEST(CrUnblockDialog, NullBlocksAndBuffersAreRefusedAndNothingShows)
{
    const uint8_t challenge[4] = {1, 2, 3, 4};
    const CRUnblockArgs args = {"Token", "1234", challenge, 4, 2, 0, 0};
    uint8_t response[4];
    char pin[4];
    // Each block lacks one pointer and keeps its length of 4, so the refusal cannot be put down to
    // missing room, and the lengths can be checked for staying as they were.
    CRUnblockOutput noResponse = {nullptr, 4, pin, 4};
    CRUnblockOutput noPin = {response, 4, nullptr, 4};
    CRUnblockOutput fine = {response, 4, pin, 4};
    EXPECT_EQ(KV(DLG_ShowUnblockThroughCR)(nullptr, &fine), KVDLG1_E_NOT_DELIVERED);
    EXPECT_EQ(KV(DLG_ShowUnblockThroughCR)(&args, nullptr), KVDLG1_E_NOT_DELIVERED);
    EXPECT_EQ(KV(DLG_ShowUnblockThroughCR)(&args, &noResponse), KVDLG1_E_NOT_DELIVERED);
    EXPECT_EQ(KV(DLG_ShowUnblockThroughCR)(&args, &noPin), KVDLG1_E_NOT_DELIVERED);
    EXPECT_EQ(noResponse.responseLength, 4u);
    EXPECT_EQ(noPin.newPinLength, 4u);
    // This block was complete and came with null arguments, so its length must not have been
    // changed to report an empty answer.
    EXPECT_EQ(fine.responseLength, 4u);
    EXPECT_TRUE(TopWindows().empty()) << "a refused call showed a window";
}

// Types "1" and \x00E9 into both PIN fields under each setting. Where the limit applies, the
// second character is refused and one mask remains; otherwise both stay and come back as the three
// bytes 31 C3 A9.
TEST(CrUnblockDialog, LimitPinToAsciiDecidesWhetherTheNewPinMayHoldOtherCharacters)
{
    for (const AsciiLimitCase& c : AsciiLimitCases()) {
        SCOPED_TRACE(c.what);
        // The settings have to be in place before the session opens the dialog. Declared first,
        // they are also destroyed last, so they outlive the session in each round.
        PrivateMachineSettings settings;
        ApplyAsciiLimit(c, settings);
        CrRequest request;
        // A minimum of 1 lets the PIN left over in the limited case, a single "1", still meet the
        // rules; with a minimum of 4 OK would stay disabled in both cases.
        request.minPinLength = 1;
        request.pinCapacity = 16;
        CrSession session(request);
        ASSERT_TRUE(session.Opened());
        TypeText(session.response, kSixteenDigits);
        for (HWND field : {session.newPin, session.confirm})
            TypeText(field, L"1\x00E9");
        const size_t masks = c.limited ? 1 : 2;
        EXPECT_EQ(session.Masks(session.newPin), masks);
        EXPECT_EQ(session.Masks(session.confirm), masks);
        EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
        EXPECT_EQ(session.PinBytes(), c.limited ? Utf8("1") : Utf8("1\xC3\xA9"));
    }
}
