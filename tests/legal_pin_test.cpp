// The signature PIN dialog through DLG_ShowLegalPinDialog and
// DLG_ShowLegalPinDialogEx: its picture and warnings, &Sign, the field that
// never keeps more than the maximum, and the PIN handed back.
#include "pin_driver.h"

using namespace kvtest;
using namespace pintest;

namespace {

// Builds the flag form of the request; a case that wants the counter form overwrites call
// afterwards. The default capacity of 64 bytes holds the longest PIN typed here, 20 bytes, so only
// the test about handing the PIN back passes a smaller one.
PinRequest Legal(uint32_t minLen, uint32_t maxLen, uint32_t capacity = 64)
{
    PinRequest request;
    request.call = PinExport::Legal;
    request.minLen = minLen;
    request.maxLen = maxLen;
    request.capacity = capacity;
    return request;
}

// Each channel may be off by up to 8 either way, so 250 accepts 242 and anything above. GetRValue
// and its siblings give bytes that widen to int before the subtraction, so a darker pixel yields a
// negative difference that std::abs can handle.
bool Near(COLORREF colour, int r, int g, int b)
{
    return std::abs(GetRValue(colour) - r) <= 8 && std::abs(GetGValue(colour) - g) <= 8 &&
           std::abs(GetBValue(colour) - b) <= 8;
}

} // namespace

TEST(LegalSignatureDialog, ShowsThePictureTheWarningAndSign)
{
    PinRequest request = Legal(6, 8);
    // The two trailing spaces are deliberate input: the login line expected below ends right after
    // "Card", so the padding must not reach the dialog.
    request.label = "Signature Card  ";
    PinSession session(request);
    ASSERT_TRUE(session.Opened());

    const std::vector<HWND> pictures = StaticPictures(session.dialog);
    ASSERT_EQ(pictures.size(), 3u) << "the picture and two rule icons";
    RECT picture = {};
    // A client rectangle starts at 0,0, so right and bottom are the picture's width and height.
    GetClientRect(pictures[0], &picture);
    EXPECT_EQ(picture.right, 300);
    EXPECT_EQ(picture.bottom, 248);
    // The letter in the middle, the warning triangle in the upper left corner.
    EXPECT_TRUE(Near(PictureCentreColour(pictures[0]), 250, 246, 232));
    EXPECT_TRUE(Near(PictureColourAt(pictures[0], 24, 50), 255, 204, 0));

    // The whole list is compared, in order, so this also shows that no failure or warning line
    // appears besides the legal notice.
    EXPECT_EQ(StaticTexts(session.dialog),
              (std::vector<std::wstring>{L"You are about to create a legally binding digital signature!",
                                         L"To log in to \"Signature Card\"", L"Enter PIN:",
                                         L"Minimum PIN length 6 bytes", L"Maximum PIN length 8 bytes"}));
    EXPECT_EQ(Text(session.ok), L"&Sign");
    EXPECT_EQ(Text(session.cancel), L"&Cancel");
    EXPECT_FALSE(session.OkEnabled());
    // The ticks are minimum first, then maximum. An empty field is short of 6 bytes but within 8,
    // hence false and true, and &Sign stays disabled.
    EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{false, true}));
    Screenshot("legal_signature_flag_form");
    EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    EXPECT_TRUE(session.Untouched());
}

// Runs the same expectations over both forms: the flag form is driven by noFailures, finalTry and
// firstPrompt, the counter form by maxTries and triesLeft. A case lists just the failure and
// warning lines; an empty list means neither may appear.
TEST(LegalSignatureDialog, FailureLinesFollowTheFlagsAndCounters)
{
    const std::wstring repeated = L"WARNING: Repeated login failures may lock the token!";
    struct Case {
        const char* what;
        PinExport call;
        bool noFailures;
        bool finalTry;
        bool firstPrompt;
        uint32_t maxTries;
        uint32_t triesLeft;
        std::vector<std::wstring> lines; // failure text, warning text
    };
    // The final try outranks the signs of no failure: noFailures with finalTry still warns, and so
    // does 1 of 1 left, although 5 of 5 left shows nothing. firstPrompt chooses the failure
    // wording, "previously been entered incorrectly" when true and "PIN incorrect" when false. The
    // number of tries remaining is added only in the counter form, here at 3 of 5.
    const Case cases[] = {
        {"flags: no failures", PinExport::Legal, true, false, false, 0, 0, {}},
        {"flags: failures", PinExport::Legal, false, false, true, 0, 0,
         {L"The PIN has previously been entered incorrectly", repeated}},
        {"flags: final try", PinExport::Legal, true, true, false, 0, 0,
         {L"PIN incorrect", L"WARNING: You have only 1 attempt left!"}},
        {"counters: all tries left", PinExport::LegalEx, false, false, false, 5, 5, {}},
        {"counters: 3 of 5 left", PinExport::LegalEx, false, false, false, 5, 3,
         {L"PIN incorrect", repeated + L"\nYou have 3 tries remaining"}},
        {"counters: 1 of 1 left", PinExport::LegalEx, false, false, true, 1, 1,
         {L"The PIN has previously been entered incorrectly", L"WARNING: You have only 1 attempt left!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinRequest request = Legal(4, 8);
        request.call = c.call;
        request.noFailures = c.noFailures;
        request.finalTry = c.finalTry;
        request.firstPrompt = c.firstPrompt;
        request.maxTries = c.maxTries;
        request.triesLeft = c.triesLeft;
        PinSession session(request);
        ASSERT_TRUE(session.Opened());
        std::vector<std::wstring> expected = {L"You are about to create a legally binding digital signature!",
                                              L"To log in to \"Token\""};
        // The failure lines belong between the login line and the PIN label. StaticTexts is
        // compared in order, so appending them at the end would fail.
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.insert(expected.end(),
                        {L"Enter PIN:", L"Minimum PIN length 4 bytes", L"Maximum PIN length 8 bytes"});
        EXPECT_EQ(StaticTexts(session.dialog), expected);
        if (c.call == PinExport::LegalEx && c.triesLeft == 3)
            Screenshot("legal_signature_counter_form");
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

TEST(LegalSignatureDialog, TheFieldNeverKeepsMoreThanTheMaximum)
{
    struct Step {
        const wchar_t* typed; // nullptr: BACK
        // Masks count characters while the limits count UTF-8 bytes: three accented letters are 3
        // masks but 6 bytes.
        size_t masks;
        bool signEnabled;
        bool minTick;
    };
    struct Case {
        const char* what;
        uint32_t minLen;
        uint32_t maxLen;
        std::vector<Step> steps;
        std::vector<uint8_t> pin; // after &Sign, when it is enabled at the end
    };
    // A character that would pass the maximum is undone whole. With 6 to 6, "12345" is 5 bytes and
    // the accented letter would make 7, so the field stays at 5 masks with &Sign disabled until
    // "6" brings it to exactly 6. With 4 to 6, three accented letters fill the 6 bytes and "1" is
    // undone. The limits from 2^31 up would turn negative if read as signed, and 4 bytes would
    // then wrongly reach the minimum.
    const Case cases[] = {
        {"4 to 4 bytes: a fifth character is undone", 4, 4,
         {{L"123", 3, false, false}, {L"4", 4, true, true}, {L"5", 4, true, true}}, Utf8("1234")},
        {"6 to 6 bytes: a letter of two bytes overshoots from below", 6, 6,
         {{L"12345", 5, false, false}, {L"\x00E9", 5, false, false}, {L"6", 6, true, true}}, Utf8("123456")},
        {"an accented letter counts two bytes", 4, 6,
         {{L"\x00E9\x00E9", 2, true, true}, {L"\x00E9", 3, true, true}, {L"1", 3, true, true}},
         {0xC3, 0xA9, 0xC3, 0xA9, 0xC3, 0xA9}},
        {"maximum 0: no maximum", 1, 0, {{L"12345678901234567890", 20, true, true}}, Utf8("12345678901234567890")},
        {"minimum 0: the first change decides, an empty PIN passes", 0, 8,
         {{L"1", 1, true, true}, {nullptr, 0, true, true}}, {}},
        // Limits beyond the signed range are limits all the same.
        {"minimum 2^31 is never reached", 0x80000000u, 0, {{L"1234", 4, false, false}}, {}},
        {"maximum 2^31 keeps every character", 1, 0x80000000u, {{L"123456789", 9, true, true}}, Utf8("123456789")},
        {"minimum 2^32-1 is never reached", 0xFFFFFFFFu, 0xFFFFFFFFu, {{L"1234", 4, false, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinSession session(Legal(c.minLen, c.maxLen));
        ASSERT_TRUE(session.Opened());
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.typed ? "after typing" : "after BACK");
            if (step.typed)
                session.Type(step.typed);
            else
                session.Press(VK_BACK);
            EXPECT_EQ(session.Masks(), step.masks);
            // The caret must stand behind the last mask, also after an undone character; otherwise
            // the next step would type into the middle of the PIN.
            EXPECT_EQ(session.Caret(), static_cast<long>(step.masks));
            EXPECT_EQ(session.OkEnabled(), step.signEnabled);
            // The maximum rule always holds: the field never keeps more.
            EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{step.minTick, true}));
        }
        // The loop has already checked the button against the last step, so its real state can
        // choose the ending. With minimum 0 the field is empty here, and &Sign must still succeed
        // and hand back zero bytes.
        if (session.OkEnabled()) {
            EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
            EXPECT_EQ(session.Bytes(), c.pin);
        } else {
            EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
            EXPECT_TRUE(session.Untouched());
        }
    }
}

// One session is used throughout: Enter at 3 bytes must leave the dialog open and the typed text
// in place, so that adding "4" reaches the minimum and the second Enter returns "1234".
TEST(LegalSignatureDialog, EnterSignsOnlyOnceTheMinimumHolds)
{
    PinSession session(Legal(4, 8));
    ASSERT_TRUE(session.Opened());
    session.Type(L"123");
    session.Press(VK_RETURN);
    EXPECT_TRUE(session.StillOpen());
    session.Type(L"4");
    session.Press(VK_RETURN);
    EXPECT_EQ(session.Result(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("1234"));
}

// Capacity is counted in bytes, not characters: the two characters typed make 3 bytes, C3 A9 31. A
// capacity of 3 is enough, with no extra room asked for a terminator, while 2 gives the status of
// a cancelled dialog even though &Sign was clicked.
TEST(LegalSignatureDialog, HandsThePinBackWhenItFits)
{
    struct Case {
        const char* what;
        PinExport call;
        uint32_t capacity;
        uint32_t status;
    };
    const Case cases[] = {
        {"flag form, exactly the capacity", PinExport::Legal, 3, KVDLG1_OK},
        {"flag form, one byte over", PinExport::Legal, 2, KVDLG1_E_NOT_CONFIRMED},
        {"counter form, exactly the capacity", PinExport::LegalEx, 3, KVDLG1_OK},
        {"counter form, one byte over", PinExport::LegalEx, 2, KVDLG1_E_NOT_CONFIRMED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinRequest request = Legal(1, 8, c.capacity);
        request.call = c.call;
        PinSession session(request);
        ASSERT_TRUE(session.Opened());
        // The literal is split because a hex escape takes every hex digit that follows; written as
        // one string, the "1" would become part of the escape.
        session.Type(L"\x00E9" L"1");
        EXPECT_EQ(session.ClickOk(), c.status);
        if (c.status == KVDLG1_OK) {
            EXPECT_EQ(session.Bytes(), (std::vector<uint8_t>{0xC3, 0xA9, '1'}));
            EXPECT_TRUE(session.TailUntouched());
        } else {
            // A PIN that does not fit must not be handed back in part: the caller's output stays
            // as it was before the call.
            EXPECT_TRUE(session.Untouched());
        }
    }
}
