// The policed PIN change through DLG_ShowChangePolicedPinDialog: the six
// traffic lights, their tooltips and the verdict for policies that pass and
// fail each local check, OK only when everything holds, and the plain dialog
// for a policy that does not load.
#include "changepin_driver.h"

#include <string>

using namespace kvtest;
using namespace changepintest;

namespace {

// The order is that of the light columns, so the values serve as indexes for ToolTip() and for
// arrays of expected texts.
enum : size_t { kLength, kEquality, kDistance, kDiversification, kSimilarity, kRestriction };

constexpr Light Off = Light::Off;
constexpr Light Green = Light::Green;
constexpr Light Yellow = Light::Yellow;
constexpr Light Red = Light::Red;

// Both verdicts are compared exactly, so spelling and the space before the exclamation mark count.
const std::wstring kMissing =
    L"Warning ! Click on the red ball to check what are the password requirements missing !";
const std::wstring kMet = L"The informed password is correct and fullfilled all the password policy requirements !";
// Paints() looks for exactly these colours, without the tolerance used for the lights.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kForestGreen = RGB(34, 139, 34);

// Shown when a check is off. The restriction light uses its variant only when characters are
// listed all the same; with an empty list it shows a shorter sentence.
const std::wstring kDistanceOff = L"Elementary distance:\nThis policy is disabled\n\n";
const std::wstring kClassesOff = L"Character classification:\nThis policy is disabled\n\n";
const std::wstring kRestrictionOff = L"Character restriction:\nThis policy is disabled\n\n";
// At least 6 bytes of 2 of the classes lower case, upper case and digits.
const std::wstring kClassesRule =
    L"Character classification:\nThe length of the PIN code has to be at least 6 characters.\nThe PIN code has "
    L"to use a minimum number of 2 classes chosen between downcase letters, upcase letters, numbers, and each "
    L"class has to be composed of a minimum of 1 character.\n\n";
// "#" and "$" forbidden.
const std::wstring kRestrictionRule = L"Character restriction:\nSome characters are disallowed for usage in the "
                                      L"PIN.Those one are: \"#$\" (without the surrounding `\"`)\n\n";

// Turning the lights into words makes a failed comparison readable, for example "red green off off
// off off". A different number of lights gives a different string and fails too.
std::string Names(const std::vector<Light>& lights)
{
    std::string names;
    for (Light light : lights)
        names += std::string(names.empty() ? "" : " ") + Name(light);
    return names;
}

// Variadic because the expected lights are separated by commas, which the preprocessor would
// otherwise take for further arguments.
#define EXPECT_LIGHTS(session, ...) EXPECT_EQ(Names((session).Lights()), Names(std::vector<Light>{__VA_ARGS__}))

// Adds to what the fields already hold; a test that needs a fresh PIN has to clear them first.
void TypeBoth(const ChangeSession& session, const std::wstring& text)
{
    session.Type(kNew, text);
    session.Type(kConfirm, text);
}

} // namespace

TEST(PolicedChange, WithEveryCheckOffOnlyLengthAndEqualityCount)
{
    Policy policy;
    ChangeSession session(Policed(&policy.source));
    ASSERT_TRUE(session.Opened());
    EXPECT_TRUE(session.RuleTicks().empty()) << "no rule rows under a policy";
    EXPECT_EQ(StaticTexts(session.dialog),
              (std::vector<std::wstring>{L"Changing the PIN for \"Token\":", L"Enter old PIN:", L"Enter new PIN:",
                                         L"Confirm new PIN:", L"Length", L"Equality", L"Distance",
                                         L"Diversification", L"Similarity", L"Restriction", kMissing}));
    // Two empty fields are equal but shorter than 4 bytes, so equality starts green and length
    // red.
    EXPECT_LIGHTS(session, Red, Green, Off, Off, Off, Off);
    const std::wstring tips[] = {L"PIN length between 4 and 8 bytes",
                                 L"New PIN equal to confirmed new PIN",
                                 kDistanceOff,
                                 kClassesOff,
                                 L"Pin History checking policy is disabled.",
                                 L"Character restriction policy is disabled."};
    for (size_t light = 0; light < 6; ++light)
        EXPECT_EQ(session.ToolTip(light), tips[light]) << "light " << light;
    EXPECT_TRUE(Paints(session.VerdictWindow(), kRed));
    EXPECT_FALSE(session.OkEnabled());

    session.Type(kNew, L"1234");
    // The new PIN already has 4 bytes, yet the length light stays red while the confirmation is
    // empty. It turns green once both fields are filled.
    EXPECT_LIGHTS(session, Red, Red, Off, Off, Off, Off);
    EXPECT_EQ(session.Verdict(), kMissing);
    EXPECT_FALSE(session.OkEnabled());
    session.Type(kConfirm, L"1234");
    EXPECT_LIGHTS(session, Green, Green, Off, Off, Off, Off);
    EXPECT_EQ(session.Verdict(), kMet);
    EXPECT_TRUE(Paints(session.VerdictWindow(), kForestGreen));
    // The red must be gone as well, which shows that the text changed its colour and was not
    // merely painted over in part.
    EXPECT_FALSE(Paints(session.VerdictWindow(), kRed));
    EXPECT_TRUE(session.OkEnabled());
    // The rule tooltips never change.
    EXPECT_EQ(session.ToolTip(kLength), tips[kLength]);
    EXPECT_EQ(session.ToolTip(kEquality), tips[kEquality]);
    // The confirmation becomes 12345 against 1234: both lengths lie within 4 to 8, so only
    // equality fails.
    session.Type(kConfirm, L"5");
    EXPECT_LIGHTS(session, Green, Red, Off, Off, Off, Off);
    EXPECT_EQ(session.Verdict(), kMissing);
    EXPECT_FALSE(session.OkEnabled());
    // Takes the 5 away again so that the PINs match. The old PIN is typed only now, after OK was
    // already enabled without it, and must still come back in its own buffer.
    session.Press(kConfirm, VK_BACK);
    session.Type(kFirst, L"0000");
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.OldBytes(), Utf8("0000"));
    EXPECT_EQ(session.NewBytes(), Utf8("1234"));
}

// Each case shapes a fresh policy and opens its own dialog. The same two tooltips are checked
// before and after typing, because these lights depend on the policy and not on the PIN.
TEST(PolicedChange, SimilarityAndRestrictionLightsAreSetOnce)
{
    struct Case {
        const char* what;
        void (*shape)(Policy&);
        Light similarity;
        std::wstring similarityTip;
        std::wstring restrictionTip;
    };
    const Case cases[] = {
        {"history of 5 PINs: only the token checks it", [](Policy& p) { p.History(5); }, Yellow,
         L"History checking:\nThe size of the history memory is 5, and the level of tolerance is medium, the two "
         L"compared PIN code don't have to share too much common letters at the same place. This similarity is "
         L"calculated regarding the case.\n\n",
         L"Character restriction policy is disabled."},
        {"history on, but empty", [](Policy& p) { p.History(0); }, Green, L"History checking policy log is empty.",
         L"Character restriction policy is disabled."},
        {"characters listed, restriction off: the rule text, and it counts as passed",
         [](Policy& p) { p.Characters("#$"); }, Off, L"Pin History checking policy is disabled.", kRestrictionOff},
        {"restriction on, no characters listed", [](Policy& p) { p.record.checks |= 8; }, Off,
         L"Pin History checking policy is disabled.", L"Character restriction policy is disabled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Policy policy;
        c.shape(policy);
        ChangeSession session(Policed(&policy.source));
        ASSERT_TRUE(session.Opened());
        // The dialog has just opened with empty fields, so length is red and equality green in
        // every case; only the similarity light differs.
        EXPECT_LIGHTS(session, Red, Green, Off, Off, c.similarity, Off);
        EXPECT_EQ(session.ToolTip(kSimilarity), c.similarityTip);
        EXPECT_EQ(session.ToolTip(kRestriction), c.restrictionTip);
        // Contains both listed characters on purpose: in the case with the restriction off they
        // must not spoil the verdict. The yellow light of the first case must not block OK either.
        TypeBoth(session, L"a#$1");
        // Neither light takes part in the verdict, and neither moves.
        EXPECT_LIGHTS(session, Green, Green, Off, Off, c.similarity, Off);
        EXPECT_EQ(session.ToolTip(kSimilarity), c.similarityTip);
        EXPECT_EQ(session.ToolTip(kRestriction), c.restrictionTip);
        EXPECT_EQ(session.Verdict(), kMet);
        EXPECT_TRUE(session.OkEnabled());
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

// Follows one dialog from the empty PIN through a refused one to an accepted one, so a light or
// reason left over from an earlier state would show.
TEST(PolicedChange, TheDistanceCheckFollowsTheNewPin)
{
    Policy policy;
    policy.Distance();
    ChangeSession session(Policed(&policy.source));
    ASSERT_TRUE(session.Opened());
    // The empty PIN passes the distance check at once.
    EXPECT_LIGHTS(session, Red, Green, Green, Off, Off, Off);
    EXPECT_EQ(session.ToolTip(kDistance), kDistanceRule);

    // Each digit is one above the last, the constant step that Policy::Distance() refuses. Length
    // and equality hold, so distance alone keeps OK disabled.
    TypeBoth(session, L"1234");
    EXPECT_LIGHTS(session, Green, Green, Red, Off, Off, Off);
    EXPECT_EQ(session.ToolTip(kDistance),
              kDistanceRule + L"PIN too weak:\ndistance between consecutive characters is equal to 1\n It has to be "
                              L"greater than 1.");
    EXPECT_EQ(session.Verdict(), kMissing);
    EXPECT_FALSE(session.OkEnabled());
    // Enter is a second way to accept the dialog and must respect the same checks as the button;
    // further down it ends the dialog once they pass.
    session.Press(kConfirm, VK_RETURN);
    EXPECT_TRUE(session.StillOpen()) << "Enter accepted a PIN that fails a check";

    // Typing elsewhere checks the unchanged new PIN again: nothing moves.
    session.Type(kFirst, L"9");
    EXPECT_LIGHTS(session, Green, Green, Red, Off, Off, Off);

    // Fixing the last digit: the light turns green and its reason goes.
    session.Press(kNew, VK_BACK);
    session.Type(kNew, L"9");
    // The new PIN is now 1239, whose steps 1, 1 and 5 are no longer constant. The confirmation
    // still reads 1234, so equality is red until its last digit is replaced too.
    EXPECT_LIGHTS(session, Green, Red, Green, Off, Off, Off);
    EXPECT_EQ(session.ToolTip(kDistance), kDistanceRule);
    session.Press(kConfirm, VK_BACK);
    session.Type(kConfirm, L"9");
    EXPECT_LIGHTS(session, Green, Green, Green, Off, Off, Off);
    EXPECT_EQ(session.Verdict(), kMet);
    EXPECT_TRUE(session.OkEnabled());
    session.Press(kConfirm, VK_RETURN);
    EXPECT_EQ(session.Result(), KVDLG1_OK);
    EXPECT_EQ(session.NewBytes(), Utf8("1239"));
}

// The expected tooltip is the fixed rule text followed by the reason for the current PIN, so both
// parts are checked together at every step.
TEST(PolicedChange, TheClassCheckNamesTheClassesUsedAndMissing)
{
    Policy policy;
    policy.Classes();
    // The length rule asks for 4 bytes and the class rule for 6, which lets a PIN pass the first
    // and fail the second.
    ChangeSession session(Policed(&policy.source, 4, 12));
    ASSERT_TRUE(session.Opened());
    // The empty PIN fails the class check before anything is typed.
    EXPECT_LIGHTS(session, Red, Green, Off, Red, Off, Off);
    EXPECT_EQ(session.ToolTip(kDiversification),
              kClassesRule + L"PIN code invalid:\nThis PIN uses nothing.\nIt is missing downcase letters, upcase "
                             L"letters and numbers.");

    struct Step {
        const wchar_t* newPin; // typed into both fields after clearing them
        Light light;
        std::wstring reason;
        bool met;
    };
    // The first two PINs have 6 bytes but a single class. The third has two classes but 4 bytes:
    // the length light is green and the class light red. The last meets both and has to stay last,
    // because OK is clicked after the loop.
    const Step steps[] = {
        {L"abcdef", Red, L"PIN code invalid:\nThis PIN uses downcase letters.\nIt is missing upcase letters and numbers.",
         false},
        // The same code, other classes: the reason follows.
        {L"123456", Red, L"PIN code invalid:\nThis PIN uses numbers.\nIt is missing downcase letters and upcase letters.",
         false},
        {L"a1b2", Red, L"PIN code too short:\nThe policy expects a length of 6 characters minimum", false},
        {L"a1b2c3", Green, L"", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(Names({step.light}));
        // TypeBoth() appends, so the PIN of the previous step would otherwise remain in front of
        // the new one.
        for (Field field : {kNew, kConfirm})
            session.Clear(field);
        TypeBoth(session, step.newPin);
        EXPECT_LIGHTS(session, Green, Green, Off, step.light, Off, Off);
        // An empty reason means that the tooltip shrinks back to the bare rule once the check
        // passes.
        EXPECT_EQ(session.ToolTip(kDiversification), kClassesRule + step.reason);
        EXPECT_EQ(session.Verdict(), step.met ? kMet : kMissing);
        EXPECT_EQ(session.OkEnabled(), step.met);
    }
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.NewBytes(), Utf8("a1b2c3"));
}

TEST(PolicedChange, TheRestrictionReasonNamesTheCharacterNowOffending)
{
    Policy policy;
    // Only the restriction is switched on here; Characters() fills the list but leaves the check
    // bits alone.
    policy.record.checks = 8;
    policy.Characters("#$");
    const std::wstring hash = kRestrictionRule + L"Pin code contains at least a disallowed characters: \"#\"";
    const std::wstring dollar = kRestrictionRule + L"Pin code contains at least a disallowed characters: \"$\"";
    // The field puts its caret at the end when it gains the focus, which other
    // programs' windows cause at any time: such a run is repeated.
    for (int run = 1;; ++run) {
        ChangeSession session(Policed(&policy.source));
        ASSERT_TRUE(session.Opened());
        // Unlike the class check, the restriction passes for an empty PIN, as there is no
        // character to object to.
        EXPECT_LIGHTS(session, Red, Green, Off, Off, Off, Green);
        EXPECT_EQ(session.ToolTip(kRestriction), kRestrictionRule);
        TypeBoth(session, L"ab#1");
        EXPECT_LIGHTS(session, Green, Green, Off, Off, Off, Red);
        EXPECT_EQ(session.ToolTip(kRestriction), hash);
        EXPECT_FALSE(session.OkEnabled());

        // Another forbidden character in front of the first one: the same code
        // (the same place), and the reason names the character now there.
        FocusGains(session.fields[kNew]);
        Sleep(100);
        Settle(session.fields[kNew]);
        // Read after the pause, right before the caret is moved, so that a focus change during the
        // next three inputs shows up as a different count.
        const unsigned gains = FocusGains(session.fields[kNew]);
        // Two steps left from the end of ab#1 put the caret before the #, and the $ makes it
        // ab$#1. The first forbidden character is still at index 2 but is now the $.
        session.Press(kNew, VK_LEFT);
        session.Press(kNew, VK_LEFT);
        session.Type(kNew, L"$");
        // Leaving the loop body closes this dialog and the next run opens a new one. The sixth run
        // is not repeated and goes on to the expectations whatever the focus did.
        if (FocusGains(session.fields[kNew]) != gains && run < 6)
            continue;
        // The confirmation still holds ab#1, hence the red equality light.
        EXPECT_LIGHTS(session, Green, Red, Off, Off, Off, Red);
        EXPECT_EQ(session.ToolTip(kRestriction), dollar);

        // The caret is in the middle of the new PIN here; Clear() moves it to the end first, so
        // the whole text goes.
        for (Field field : {kNew, kConfirm})
            session.Clear(field);
        TypeBoth(session, L"abc1");
        EXPECT_LIGHTS(session, Green, Green, Off, Off, Off, Green);
        EXPECT_EQ(session.ToolTip(kRestriction), kRestrictionRule);
        EXPECT_EQ(session.Verdict(), kMet);
        EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
        EXPECT_EQ(session.NewBytes(), Utf8("abc1"));
        break;
    }
}

// All four optional checks are on, and each typed piece changes which of them hold. It shows that
// one failing check is enough to disable OK.
TEST(PolicedChange, EveryCheckMustPassForOk)
{
    Policy policy;
    policy.Distance();
    policy.Classes();
    policy.History(5);
    policy.record.checks |= 8;
    policy.Characters("#$");
    ChangeSession session(Policed(&policy.source, 6, 12));
    ASSERT_TRUE(session.Opened());
    // With nothing typed, distance and restriction pass, while length and classes fail. Similarity
    // is yellow from the start and stays so, even when OK is enabled.
    EXPECT_LIGHTS(session, Red, Green, Green, Red, Yellow, Green);
    struct Step {
        const wchar_t* typed; // appended to both fields
        std::vector<Light> lights;
        bool okEnabled;
    };
    // The pieces add up. abcdef has a constant step and one class, so two checks fail; abcdef1
    // breaks the step and adds digits, so everything passes; abcdef1# fails the restriction alone.
    // The lengths 6, 7 and 8 all lie within 6 to 12.
    const Step steps[] = {
        {L"abcdef", {Green, Green, Red, Red, Yellow, Green}, false},
        {L"1", {Green, Green, Green, Green, Yellow, Green}, true},
        {L"#", {Green, Green, Green, Green, Yellow, Red}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        TypeBoth(session, step.typed);
        EXPECT_EQ(Names(session.Lights()), Names(step.lights));
        EXPECT_EQ(session.OkEnabled(), step.okEnabled);
        EXPECT_EQ(session.Verdict(), step.okEnabled ? kMet : kMissing);
    }
    // Removing the # from both fields returns to the accepted PIN, so OK must be enabled again
    // after a refusal.
    session.Press(kNew, VK_BACK);
    session.Press(kConfirm, VK_BACK);
    EXPECT_TRUE(session.OkEnabled());
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.NewBytes(), Utf8("abcdef1"));
}

// Whatever keeps the policy from being used, the dialog falls back to the rule icons and the two
// length limits, and the call still succeeds instead of returning an error.
TEST(PolicedChange, APolicyThatDoesNotLoadGivesThePlainDialog)
{
    // The policies live outside the loop because the cases keep only pointers to their sources.
    Policy version4;
    version4.Classes();
    version4.source.version = 4;
    Policy noRecord;
    noRecord.source.record = nullptr;
    Policy valid;
    // Valid but with a check that would refuse the PIN typed below, so the mode flag alone has to
    // switch the policy off.
    valid.Classes();
    struct Case {
        const char* what;
        const PinPolicySource* source;
        uint8_t policyMode;
    };
    const Case cases[] = {
        {"version 4", &version4.source, 1},
        {"a null policy", nullptr, 1},
        {"a policy without its record", &noRecord.source, 1},
        {"policy mode off", &valid.source, 0},
        {"policy mode off with a null policy", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeRequest request = Policed(c.source);
        // Policed() sets the mode to 1, so the cases with the mode off have to overwrite it.
        request.policyMode = c.policyMode;
        ChangeSession session(request);
        ASSERT_TRUE(session.Opened());
        EXPECT_TRUE(session.Lights().empty());
        // Empty fields miss the minimum of 4 bytes but stay below the maximum of 8 and are equal,
        // so just the first icon has no tick.
        EXPECT_EQ(session.RuleTicks(), (std::vector<bool>{false, true, true}));
        // Only the length and equality rules: a PIN the class rule would refuse.
        TypeBoth(session, L"abcd");
        // abcd uses one class and 4 bytes, short of the 2 classes and 6 bytes in
        // Policy::Classes(); an enabled OK shows that the class rule is not applied.
        EXPECT_TRUE(session.OkEnabled());
        EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
        EXPECT_EQ(session.NewBytes(), Utf8("abcd"));
    }
}
