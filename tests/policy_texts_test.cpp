// The PIN policy's texts: the rule descriptions and the result messages, word
// for word in English, and some of them in German through the catalog.
#include "PinPolicy.h"
#include "PinPolicyTexts.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/intl.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Built from pointer and length, so bytes above 127 reach the policy unchanged and it is the
// policy's own conversion to text that the cases exercise.
ByteBuffer Bytes(const std::string& bytes)
{
    return ByteBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Standard wide strings let the test framework compare and print both texts without knowing
// wxString.
std::wstring Wide(const wxString& text)
{
    return text.ToStdWstring();
}

// A policy with every rule enabled and its fields set by the case.
PinPolicy Policy(const std::function<void(PinPolicy&)>& set)
{
    PinPolicy policy;
    // The four rule bits are set before the case's function runs, so a case could still clear one.
    // Without its bit a rule is described as disabled and the other fields of the case would not
    // show in the text.
    policy.checks = 1 | 2 | 4 | 8;
    set(policy);
    // Handed out by value, the restriction set included, so a case can fill a policy in a lambda
    // and then use it as a constant.
    return policy;
}

struct TextCase {
    const char* name;
    // A function and not a finished string, so the text is built inside the loop, under the trace
    // that carries the case's name, and not while the table is being set up.
    std::function<wxString()> text;
    std::wstring expected;
};

// Takes a half-open range: end points one past the last case and is not read.
void ExpectTexts(const TextCase* begin, const TextCase* end)
{
    for (const TextCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(Wide(c->text()), c->expected);
    }
}

// Deduces the table's length from the array, so a case can be added without keeping a count in
// step.
template <size_t N>
void ExpectTexts(const TextCase (&cases)[N])
{
    ExpectTexts(cases, cases + N);
}

} // namespace

TEST(PinPolicyTexts, DisabledRules)
{
    // A new policy has checks at 0, which turns off all four rules. The heading is still expected,
    // followed by one fixed sentence.
    const PinPolicy policy;
    // The lambdas hold references to local variables. That works because the table is used up
    // before the function returns; a table that outlived it would be left with dangling
    // references.
    const TextCase cases[] = {
        {"distance", [&] { return policy.DescribeDistance(); }, L"Elementary distance:\nThis policy is disabled"},
        {"classes", [&] { return policy.DescribeClasses(); }, L"Character classification:\nThis policy is disabled"},
        {"history", [&] { return policy.DescribeHistory(); }, L"History checking:\nThis policy is disabled"},
        {"restriction", [&] { return policy.DescribeRestriction(); },
         L"Character restriction:\nThis policy is disabled"},
    };
    ExpectTexts(cases);
}

TEST(PinPolicyTexts, DescribeDistance)
{
    // Ends right before the number, so the cases spell out what varies: the distance, the example
    // and the remark about case.
    const std::wstring head = L"Elementary distance:\nThe distance between each character has to be more than ";
    // A caseSensitive of 0 is what adds the words "without consideration of the case"; with 1 the
    // sentence ends without them.
    auto distance = [](uint8_t d, uint8_t caseSensitive) {
        return Policy([=](PinPolicy& p) {
                   p.distance = d;
                   p.distanceCaseSensitive = caseSensitive;
               })
            .DescribeDistance();
    };
    // Examples exist for the distances 0, 1 and 2; 3 and 255 go straight from the number to the
    // ending. The examples break the rule they illustrate: "7654321" moves by 1 and "02468" by 2,
    // and neither is more than the distance. Blanks and full stops differ between the branches and
    // are compared exactly, so tidying one of the texts breaks its case.
    const TextCase cases[] = {
        {"0", [&] { return distance(0, 1); }, head + L"0 for example: \"aaaa\" would not be correct ."},
        {"1, case ignored", [&] { return distance(1, 0); },
         head + L"1 for example: \"7654321\" or \"abcd\" would not be correct  without consideration of the case."},
        {"2", [&] { return distance(2, 1); }, head + L"2 for example: \"02468\" would not be correct."},
        {"2, case ignored", [&] { return distance(2, 0); },
         head + L"2 for example: \"02468\" would not be correct without consideration of the case."},
        {"3, case ignored", [&] { return distance(3, 0); }, head + L"3 without consideration of the case."},
        {"255", [&] { return distance(255, 1); }, head + L"255."},
    };
    ExpectTexts(cases);
}

TEST(PinPolicyTexts, DescribeClasses)
{
    // The four parameters are the fields this description quotes. The length sentence comes first,
    // then the number of classes, the list from the mask and the members per class.
    auto classes = [](uint8_t mask, uint8_t minClasses, uint8_t minMembers, uint8_t minLength) {
        return Policy([=](PinPolicy& p) {
                   p.classMask = mask;
                   p.minClasses = minClasses;
                   p.minMembers = minMembers;
                   p.minLength = minLength;
               })
            .DescribeClasses();
    };
    // The names follow the bits 1, 2, 4, 8, 16, so mask 1 | 4 yields "downcase letters, numbers, "
    // before the "and" of the next clause. Mask 0 leaves the list empty, and the sentence runs
    // from "between" straight to "and". The last noun depends on minMembers: 1 gives "character",
    // while 0 and 3 give "characters".
    const TextCase cases[] = {
        {"two of letters and numbers", [&] { return classes(1 | 4, 2, 1, 6); },
         L"Character classification:\nThe length of the PIN code has to be at least 6 characters.\nThe PIN code has "
         L"to use a minimum number of 2 classes chosen between downcase letters, numbers, and each class has to be "
         L"composed of a minimum of 1 character."},
        {"one of all", [&] { return classes(31, 1, 3, 8); },
         L"Character classification:\nThe length of the PIN code has to be at least 8 characters.\nThe PIN code has "
         L"to use a minimum number of 1 classe chosen between downcase letters, upcase letters, numbers, punctuation "
         L"characters, and accentuated characters, and each class has to be composed of a minimum of 3 characters."},
        {"none", [&] { return classes(0, 0, 0, 0); },
         L"Character classification:\nThe length of the PIN code has to be at least 0 characters.\nThe PIN code has "
         L"to use a minimum number of 0 classes chosen between and each class has to be composed of a minimum of 0 "
         L"characters."},
    };
    ExpectTexts(cases);
}

TEST(PinPolicyTexts, DescribeHistory)
{
    // Threshold and squared are passed together because the text names the level that both of them
    // produce, not the threshold itself.
    auto history = [](uint8_t size, uint8_t exact, uint8_t threshold, uint8_t squared, uint8_t ignoresCase) {
        return Policy([=](PinPolicy& p) {
                   p.historySize = size;
                   p.exactHistory = exact;
                   p.similarityThreshold = threshold;
                   p.thresholdSquared = squared;
                   p.similarityIgnoresCase = ignoresCase;
               })
            .DescribeHistory();
    };
    const std::wstring head = L"History checking:\nThe size of the history memory is ";
    // The ending used when similarityIgnoresCase is 0. The other ending has different wording from
    // its first word on, so the one case that needs it writes it out.
    const std::wstring regarding = L" This similarity is calculated regarding the case.";
    // The named level agrees with ToleranceLevel: 6 is medium, 2 squared is 4 and so low, and 0 is
    // high. Size 255 is worded as the card's maximum, while 254 is still printed as a number. With
    // exactHistory set, the sentence on refused PINs replaces the one on tolerance, so the
    // threshold of 6 in that case leaves no trace.
    const TextCase cases[] = {
        {"medium, case ignored", [&] { return history(10, 0, 6, 0, 1); },
         head + L"10, and the level of tolerance is medium, the two compared PIN code don't have to share too much "
                L"common letters at the same place. The similarity is calculated without regarding the case."},
        {"low", [&] { return history(254, 0, 2, 1, 0); },
         head + L"254, and the level of tolerance is low, the two compared PIN code shouldn't share any common "
                L"letters, or at least at the same place." + regarding},
        {"high", [&] { return history(0, 0, 0, 0, 0); },
         head + L"0, and the level of tolerance is high, the two compared PIN code cannot be the same, or really "
                L"similar." + regarding},
        {"exact, card maximum", [&] { return history(255, 1, 6, 0, 0); },
         head + L"the maximum available on the card. All PINs present in the history will be refused." + regarding},
    };
    ExpectTexts(cases);
}

TEST(PinPolicyTexts, DescribeRestriction)
{
    // Mode 0 introduces the set as forbidden characters and mode 1 as the only allowed ones. An
    // empty set is described before the mode counts, so both modes give the same sentence.
    auto restriction = [](uint8_t mode, const std::string& set) {
        return Policy([=](PinPolicy& p) {
                   p.restrictionMode = mode;
                   p.restrictionSet = Bytes(set);
               })
            .DescribeRestriction();
    };
    const std::wstring head = L"Character restriction:\n";
    // A piece of its own in front of the formatted list. It does not use up any of the list's 499
    // characters, as the longest case shows.
    const std::wstring forbidden = head + L"Some characters are disallowed for usage in the PIN.";
    // Bytes become the code points of the same number: 0xE9 is U+00E9 and 0x80 is U+0080. A
    // conversion through code page 1252 would turn 0x80 into the euro sign instead. In the long
    // case the opening words and the quote take 16 characters, so 483 of the 600 x's remain, and
    // the closing quote and the remark behind it are cut off.
    const TextCase cases[] = {
        {"empty", [&] { return restriction(0, ""); }, head + L"All the characters are allowed."},
        {"empty, only", [&] { return restriction(1, ""); }, head + L"All the characters are allowed."},
        {"forbidden", [&] { return restriction(0, "#$"); },
         forbidden + L"Those one are: \"#$\" (without the surrounding `\"`)"},
        {"only, bytes above 127", [&] { return restriction(1, "ab\xE9\x80\xFF"); },
         head + L"Only some characters are allowed for usage in the PIN.Those one are: \"ab\u00E9\u0080\u00FF\" "
                L"(without the surrounding `\"`)"},
        // The formatted piece is cut at 499 characters.
        {"longer than the buffer", [&] { return restriction(0, std::string(600, 'x')); },
         forbidden + L"Those one are: \"" + std::wstring(499 - 16, L'x')},
    };
    ExpectTexts(cases);
}

TEST(PinPolicyTexts, DescribeResult)
{
    // Sets the fields the messages quote. minLength stays 0 on purpose of the comparison: the 6 in
    // the "too short" text can then come from the code 0x64A6 alone.
    const PinPolicy policy = Policy([](PinPolicy& p) {
        p.distance = 1;
        p.classMask = 1 | 2 | 4 | 8;
        p.minMembers = 3;
        p.similarityThreshold = 9;
        p.historySize = 12;
        // The stand-by for the restriction message, shown when the PIN is absent or too short to
        // contain the position given in the code.
        p.offendingCharacter = '#';
    });
    // Differs from policy in exactHistory alone, which selects the "already known" wording for the
    // 0x64C0 family in place of "too similar".
    PinPolicy exact = policy;
    exact.exactHistory = 1;
    // Pairs a code with a PIN freely; no check is run first. That allows codes such as 0x647F,
    // although CheckDistance fills in four bits only.
    auto result = [&](uint32_t code, const std::string& pin) { return policy.DescribeResult(code, Bytes(pin)); };
    const std::wstring restricted = L"Pin code contains at least a disallowed characters: \"";
    // The high digits choose the message and the low bits supply a number. For 0x6402 that is
    // index 2: "ab\xE9d" shows its third byte, while "ab" has none there and falls back to '#'.
    // Distance codes carry six bits, so 0x647F reads as 63. The 0x6490 family looks at the PIN
    // instead: "abc1" uses bits 1 and 4, and the mask leaves 2 and 8 as missing. 0x9000 to 0x903F
    // count as valid, and 0x9040 is already a communication problem.
    const TextCase cases[] = {
        {"restriction, no PIN", [&] { return policy.DescribeResult(0x6402, ByteBuffer()); }, restricted + L"#\""},
        {"restriction, empty PIN", [&] { return result(0x6402, ""); }, restricted + L"#\""},
        {"restriction, short PIN", [&] { return result(0x6402, "ab"); }, restricted + L"#\""},
        {"restriction, third byte", [&] { return result(0x6402, "ab\xE9" "d"); }, restricted + L"\u00E9\""},
        {"restriction, position 15", [&] { return result(0x640F, std::string(15, 'a') + "!"); },
         restricted + L"!\""},
        {"distance", [&] { return result(0x6441, ""); },
         L"PIN too weak:\ndistance between consecutive characters is equal to 1\n It has to be greater than 1."},
        {"distance, six bits", [&] { return result(0x647F, ""); },
         L"PIN too weak:\ndistance between consecutive characters is equal to 63\n It has to be greater than 1."},
        {"classes", [&] { return result(0x6492, "abc1"); },
         L"PIN code invalid:\nThis PIN uses downcase letters and numbers.\nIt is missing upcase letters and "
         L"punctuation characters."},
        {"classes, no PIN", [&] { return result(0x6490, ""); },
         L"PIN code invalid:\nThis PIN uses nothing.\nIt is missing downcase letters, upcase letters, numbers and "
         L"punctuation characters."},
        {"classes, other bytes", [&] { return result(0x6491, "\xE9 ~"); },
         L"PIN code invalid:\nThis PIN uses punctuation characters.\nIt is missing downcase letters, upcase letters "
         L"and numbers."},
        {"too short", [&] { return result(0x64A6, ""); },
         L"PIN code too short:\nThe policy expects a length of 6 characters minimum"},
        {"members", [&] { return result(0x64B2, ""); },
         L"Class not enough populated:\nThis PIN only use a sufficient number of class,\nbut one of them only count "
         L"2 members\n It has to be at least 3."},
        {"unrecognized", [&] { return result(0x6480, ""); }, L"Unrecognized error code : 6480"},
        {"unrecognized, top", [&] { return result(0x648F, ""); }, L"Unrecognized error code : 648F"},
        {"similar", [&] { return result(0x64C5, ""); },
         L"PIN code too similar to an old one:\nThe similarity is too high for the choosen tolerance level (5).\nThe "
         L"internal threshold is set to 9."},
        {"known", [&] { return exact.DescribeResult(0x64C0, ByteBuffer()); },
         L"PIN code already known:\nThe PIN you entered is the same as one of the last 12 PIN that was previously "
         L"set on this token."},
        {"valid", [&] { return result(0x9000, ""); }, L"Congratulation,\n This seems to be a valid PIN code"},
        {"valid, top", [&] { return result(0x903F, ""); }, L"Congratulation,\n This seems to be a valid PIN code"},
        {"other", [&] { return result(0x6985, ""); }, L"Communication problem : 6985"},
        {"other, past the valid family", [&] { return result(0x9040, ""); }, L"Communication problem : 9040"},
        {"other, four digits", [&] { return result(0x0001, ""); }, L"Communication problem : 0001"},
    };
    ExpectTexts(cases);
}

// Covers the helpers that build the class lists on their own, including arguments that the result
// messages above do not produce.
TEST(PinPolicyTexts, ClassLists)
{
    const struct {
        uint8_t value;
        int32_t bits;
    } counts[] = {{0, 0}, {1, 1}, {0x81, 2}, {0x7F, 7}, {0xFF, 8}};
    // 0x81 and 0xFF have the top bit set, so a loop that stops after seven bits, or one that
    // shifts a signed value, is caught here.
    for (const auto& c : counts)
        EXPECT_EQ(CountBits(c.value), c.bits) << int(c.value);

    // The separator depends on the zero-based index: nothing before the first name, " and " before
    // index count - 1, and a comma otherwise. DescribeClassSet counts bit 16 but has no name for
    // it. With 1 | 2 | 16 the count is 3, so the second name has index 1 and gets a comma, and the
    // " and " due at index 2 does not appear. Bit 16 alone gives an empty text, whereas an empty
    // set gives "nothing".
    const TextCase cases[] = {
        {"separator 0 of 3", [] { return ListSeparator(0, 3); }, L""},
        {"separator 1 of 3", [] { return ListSeparator(1, 3); }, L", "},
        {"separator 2 of 3", [] { return ListSeparator(2, 3); }, L" and "},
        {"separator 1 of 2", [] { return ListSeparator(1, 2); }, L" and "},
        {"separator 1 of 1", [] { return ListSeparator(1, 1); }, L", "},
        {"no class", [] { return DescribeClassSet(0); }, L"nothing"},
        {"one class", [] { return DescribeClassSet(4); }, L"numbers"},
        {"two classes", [] { return DescribeClassSet(1 | 2); }, L"downcase letters and upcase letters"},
        {"three classes", [] { return DescribeClassSet(2 | 4 | 8); },
         L"upcase letters, numbers and punctuation characters"},
        {"four classes", [] { return DescribeClassSet(1 | 2 | 4 | 8); },
         L"downcase letters, upcase letters, numbers and punctuation characters"},
        {"other bytes alone", [] { return DescribeClassSet(16); }, L""},
        {"other bytes counted", [] { return DescribeClassSet(1 | 2 | 16); }, L"downcase letters, upcase letters"},
    };
    ExpectTexts(cases);
}

namespace {

// The library's catalog in German, set up as the application object does.
class GermanTexts : public testing::Test {
protected:
    void SetUp() override
    {
        // The toolkit has to be running before a wxLocale is created, so it comes first here and
        // goes last in TearDown.
        m_toolkit = std::make_unique<wxInitializer>();
        ASSERT_TRUE(m_toolkit->IsOk());
        const char* folder = std::getenv("KVDLG1_CATALOGS");
        // An unset variable and an empty one are treated alike: both fall back to the locale
        // folder below the working directory. The prefix must be registered before AddCatalog,
        // which searches the registered folders for the file.
        wxLocale::AddCatalogLookupPathPrefix(folder && *folder ? wxString(folder) : wxGetCwd() + wxS("\\locale"));
        m_locale = std::make_unique<wxLocale>();
        // Flags of 0 leave out the default wxLOCALE_LOAD_DEFAULT, so the toolkit's own message
        // catalog is not loaded and only the library's texts are translated.
        m_locale->Init(wxLANGUAGE_GERMAN, 0);
        // Fatal, so the test body is skipped if the catalog is not found. Look-ups would otherwise
        // fall back to English, and the failures would look like wrong translations.
        ASSERT_TRUE(m_locale->AddCatalog(wxS("lexora")));
    }
    // Runs after a fatal failure in SetUp too, when one or both pointers may still be null; reset
    // does nothing then.
    void TearDown() override
    {
        // The locale's destructor restores the previous locale and still needs the toolkit, so it
        // must go before the initializer.
        m_locale.reset();
        m_toolkit.reset();
    }

    // Declared before the locale, so that destruction in reverse order would also remove the
    // locale first if TearDown had not done it.
    std::unique_ptr<wxInitializer> m_toolkit;
    std::unique_ptr<wxLocale> m_locale;
};

} // namespace

TEST_F(GermanTexts, DescriptionsAndResults)
{
    // distanceCaseSensitive and restrictionMode keep their 0, which is why the expected texts
    // carry the remark about case and speak of forbidden characters.
    const PinPolicy policy = Policy([](PinPolicy& p) {
        p.distance = 1;
        p.classMask = 1 | 4;
        p.minClasses = 2;
        p.minMembers = 1;
        p.minLength = 6;
        p.restrictionSet = Bytes("#\xE9");
        p.offendingCharacter = 0xE9;
    });
    // The sentences are put together from pieces translated one by one, so blanks between them
    // belong to the catalog: the German restriction text has one before "Es sind" that the English
    // lacks. Numbers and characters are filled in as before. Code 0x6403 comes without a PIN and
    // so shows offendingCharacter, and 0x6490 without a PIN lists both classes of mask 1 | 4 as
    // missing.
    const TextCase cases[] = {
        {"distance", [&] { return policy.DescribeDistance(); },
         L"Abstand der Zeichen:\nDer Abstand zwischen benachbarten Zeichen muss größer als 1 sein, zum Beispiel: "
         L"\"7654321\" oder \"abcd\" wären nicht zulässig  ohne Rücksicht auf Groß- und Kleinschreibung."},
        {"classes", [&] { return policy.DescribeClasses(); },
         L"Zeichenklassen:\nDie PIN muss mindestens 6 Zeichen lang sein.\nDie PIN muss mindestens 2 Klassen "
         L"verwenden, aus Kleinbuchstaben, Ziffern, und jede Klasse muss aus mindestens 1 Zeichen bestehen."},
        {"restriction", [&] { return policy.DescribeRestriction(); },
         L"Zeichenbeschränkung:\nEinige Zeichen sind in der PIN nicht erlaubt. Es sind: \"#\u00E9\" (ohne die "
         L"umschließenden `\"`)"},
        {"restricted byte", [&] { return policy.DescribeResult(0x6403, ByteBuffer()); },
         L"Die PIN enthält mindestens ein nicht erlaubtes Zeichen: \"\u00E9\""},
        {"missing classes", [&] { return policy.DescribeResult(0x6490, ByteBuffer()); },
         L"PIN ungültig:\nDiese PIN verwendet nichts.\nEs fehlen Kleinbuchstaben und Ziffern."},
        {"other", [&] { return policy.DescribeResult(0x6985, ByteBuffer()); }, L"Kommunikationsproblem: 6985"},
    };
    ExpectTexts(cases);
}

TEST_F(GermanTexts, TranslationWithOtherPlaceholdersIsNotUsed)
{
    // A catalog loaded after the library's wins its look-ups.
    wxLocale::AddCatalogLookupPathPrefix(wxGetCwd() + wxS("\\testlocale"));
    // Fatal as well: without this catalog the library's German texts would appear and the cases
    // below would fail for an unrelated reason.
    ASSERT_TRUE(m_locale->AddCatalog(wxS("policy_mismatch")));
    PinPolicy policy = Policy([](PinPolicy& p) {
        // From 3 on the distance text has no example, so it is made of the heading, one formatted
        // sentence and the remark about case.
        p.distance = 3;
        p.offendingCharacter = '#';
    });
    // A translation with other placeholders would make the formatting read arguments of the wrong
    // type or number, so the English format is used in its place. The decision is made for each
    // piece: in the distance text the heading and the ending stay German around an English
    // sentence with the 3 filled in. The 6 from code 0x64A6 and the '#' for position 0 show that
    // the English formats still receive their arguments.
    const TextCase cases[] = {
        {"too short", [&] { return policy.DescribeResult(0x64A6, ByteBuffer()); },
         L"PIN code too short:\nThe policy expects a length of 6 characters minimum"},
        {"restricted byte", [&] { return policy.DescribeResult(0x6400, ByteBuffer()); },
         L"Pin code contains at least a disallowed characters: \"#\""},
        // The plain piece after the format is still translated.
        {"distance", [&] { return policy.DescribeDistance(); },
         L"Abstand der Zeichen:\nThe distance between each character has to be more than 3 ohne Rücksicht auf Groß- "
         L"und Kleinschreibung."},
    };
    ExpectTexts(cases);
}
