// The PIN policy: loading the caller's policy and the local checks of a new
// PIN, each with PINs that keep and that break the rule.
#include "PinPolicy.h"

#include "kvdlg1.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstdint>
#include <string>

namespace {

// Takes the length from size() instead of stopping at a terminator, so a PIN such as "\x00\xFF"
// arrives as two bytes. The distance and restriction cases with zero bytes depend on that.
ByteBuffer Pin(const std::string& bytes)
{
    return ByteBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The way back from Pin, again by explicit length, so a zero byte inside a buffer does not shorten
// the text that is compared.
std::string Bytes(const ByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

// Pads to at least four digits. The longest result, "0xFFFFFFFF", needs 11 bytes with its
// terminator, so the 16 are enough for any code.
std::string Hex(uint32_t code)
{
    char text[16];
    snprintf(text, sizeof text, "0x%04X", code);
    return text;
}

// Compares the codes as text, so a failure prints 0x6441 and not 25665. No digits are cut, so
// different codes give different texts. Being a macro, it reports the line of the case loop that
// used it.
#define EXPECT_CODE(actual, expected) EXPECT_EQ(Hex(actual), Hex(expected))

// A record with a distinct value in every field.
struct CallerPolicy {
    // Holds a zero byte in the middle and a byte above 127: a copy that stops at zero, or that
    // changes high bytes, shows up in the comparison.
    uint8_t characters[4] = {'#', 0, '$', 0xE9};
    // The members point at one another, so their order matters: characters, then the set, the
    // record and the source. A copy of the struct would still point into the original, which is
    // why the cases build one in place and change it there.
    PinCharacterSet set = {4, characters};
    PinPolicyRecord record = {0x77, 0x0F, 2, 1, 1, 3, 2, 8, 0x1F, 6, 255, 1, 1, 1, &set, 'Q', 1, 0x12345678};
    PinPolicySource source = {3, &record};
};

} // namespace

TEST(PinPolicy, ConstructionIsEmpty)
{
    const PinPolicy policy;
    // Brace initialisation refuses narrowing, so a policy field that grows wider than a byte stops
    // this array from compiling instead of being cut silently.
    const uint8_t fields[] = {
        policy.checks,           policy.distance,           policy.distanceCaseSensitive,
        policy.distanceSequenceMode, policy.minClasses,     policy.minMembers,
        policy.minLength,        policy.classMask,          policy.similarityThreshold,
        policy.historySize,      policy.similarityIgnoresCase, policy.thresholdSquared,
        policy.exactHistory,     policy.offendingCharacter, policy.restrictionMode,
    };
    for (uint8_t field : fields)
        EXPECT_EQ(field, 0);
    // Null and empty are different states of a buffer. A policy without characters holds an empty
    // buffer that is not null, and Load keeps to the same rule.
    EXPECT_FALSE(policy.restrictionSet.IsNull());
    EXPECT_EQ(policy.restrictionSet.Size(), 0u);
}

TEST(PinPolicy, LoadCopiesTheCallersPolicy)
{
    CallerPolicy caller;
    PinPolicy policy;
    // Fatal on failure, because the field comparisons below mean nothing for a policy that was not
    // loaded.
    ASSERT_TRUE(policy.Load(&caller.source));
    const PinPolicyRecord& r = caller.record;
    EXPECT_EQ(policy.checks, r.checks);
    EXPECT_EQ(policy.distance, r.distance);
    EXPECT_EQ(policy.distanceCaseSensitive, r.distanceCaseSensitive);
    EXPECT_EQ(policy.distanceSequenceMode, r.distanceSequenceMode);
    EXPECT_EQ(policy.minClasses, r.minClasses);
    EXPECT_EQ(policy.minMembers, r.minMembers);
    EXPECT_EQ(policy.minLength, r.minLength);
    EXPECT_EQ(policy.classMask, r.classMask);
    EXPECT_EQ(policy.similarityThreshold, r.similarityThreshold);
    EXPECT_EQ(policy.historySize, r.historySize);
    EXPECT_EQ(policy.similarityIgnoresCase, r.similarityIgnoresCase);
    EXPECT_EQ(policy.thresholdSquared, r.thresholdSquared);
    EXPECT_EQ(policy.exactHistory, r.exactHistory);
    EXPECT_EQ(policy.offendingCharacter, r.offendingCharacter);
    EXPECT_EQ(policy.restrictionMode, r.restrictionMode);
    // A copy of the characters, zero byte included; the caller's bytes are not
    // kept.
    caller.characters[0] = 'X';
    // The length 4 is spelled out because a string built from the bare literal would end at the
    // zero byte and hold just "#".
    EXPECT_EQ(Bytes(policy.restrictionSet), std::string("#\0$\xE9", 4));
}

TEST(PinPolicy, LoadTakesVersionsUpToThree)
{
    const struct {
        uint32_t version;
        // 0xFFFFFFFF guards the comparison's type: read as a signed number it would be -1, pass a
        // "not above 3" test and be loaded.
        bool loaded;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CallerPolicy caller;
        caller.source.version = c.version;
        PinPolicy policy;
        EXPECT_EQ(policy.Load(&caller.source), c.loaded);
        // A refused policy copies nothing.
        EXPECT_EQ(policy.checks, c.loaded ? 0x0F : 0);
        EXPECT_EQ(policy.restrictionSet.Size(), c.loaded ? 4u : 0u);
    }
}

TEST(PinPolicy, LoadReadsMissingPartsAsFailureOrEmptySet)
{
    struct Case {
        const char* name;
        // Breaks one link of the chain from source to record to set to characters. A missing
        // record makes Load fail; a gap further down counts as an empty set and Load succeeds.
        void (*spoil)(CallerPolicy&);
        bool loaded;
    } cases[] = {
        {"no record", [](CallerPolicy& c) { c.source.record = nullptr; }, false},
        {"no character set", [](CallerPolicy& c) { c.record.characterSet = nullptr; }, true},
        {"no characters", [](CallerPolicy& c) { c.set.characters = nullptr; }, true},
        {"length 0", [](CallerPolicy& c) { c.set.length = 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallerPolicy caller;
        c.spoil(caller);
        PinPolicy policy;
        EXPECT_EQ(policy.Load(&caller.source), c.loaded);
        EXPECT_FALSE(policy.restrictionSet.IsNull());
        EXPECT_EQ(policy.restrictionSet.Size(), 0u);
    }
    // The null source stands apart from the table, since spoil can change what a source points to
    // but cannot remove the source itself.
    PinPolicy policy;
    EXPECT_FALSE(policy.Load(nullptr));
}

TEST(PinPolicy, LoadFailsWhenTheCharactersCannotBeCopied)
{
    // Static, so the allocation lambda can read it without a capture and remains convertible to a
    // plain function pointer.
    static bool failing;
    // The heap is shared by all buffers, so the previous one is kept and put back at the end. The
    // checks in between are not fatal, so a failed one still lets the test reach that call.
    const ByteBuffer::Heap previous = ByteBuffer::SetHeap(
        {[](size_t bytes) { return failing ? nullptr : malloc(bytes); }, [](void* block) { free(block); }});
    {
        CallerPolicy caller;
        PinPolicy policy;
        // Switched on after the policy is constructed, so the failure hits the copying of the
        // characters inside Load and not the set-up.
        failing = true;
        EXPECT_FALSE(policy.Load(&caller.source));
        failing = false;
        // A failed copy must not leave half a policy behind: checks would be 0x0F had the record's
        // fields been taken over before the allocation.
        EXPECT_EQ(policy.checks, 0);
    }
    ByteBuffer::SetHeap(previous);
}

TEST(PinPolicy, CheckDistance)
{
    const struct {
        uint8_t distance, caseSensitive, sequence;
        std::string pin;
        // A failure is 0x6440 plus the low four bits of the distance found: "1356" has the steps
        // 2, 2, 1 and gives 0x6441. Bytes count as unsigned, so 0x00 and 0xFF lie 255 apart and
        // give 0x644F; as signed values they would be 1 apart. Sequence mode needs two equal
        // steps, so "12" passes where "135" fails at distance 2.
        uint32_t code;
    } cases[] = {
        // Pair mode: every neighbour must lie more than the distance away.
        {1, 1, 0, "1357", 0x9000},
        {1, 1, 0, "1356", 0x6441},
        {1, 1, 0, "1354", 0x6441},
        {1, 1, 0, "7654321", 0x6441},
        {0, 1, 0, "abba", 0x6440},
        {0, 1, 0, "abab", 0x9000},
        {5, 1, 0, "a", 0x9000},
        {5, 1, 0, "", 0x9000},
        {20, 1, 0, "az", 0x9000},
        {20, 1, 0, "au", 0x6444},  // 20 apart: the low four bits
        {255, 1, 0, std::string("\x00\xFF", 2), 0x644F},
        // Sequence mode: only one constant step of at most the distance fails.
        {1, 1, 1, "12", 0x9000},
        {1, 1, 1, "1234", 0x6441},
        {1, 1, 1, "4321", 0x6441},
        {1, 1, 1, "aaaa", 0x6440},
        {1, 1, 1, "1235", 0x9000},
        {1, 1, 1, "1233", 0x9000},
        {1, 1, 1, "1357", 0x9000},
        {2, 1, 1, "1357", 0x6442},
        {2, 1, 1, "135", 0x6442},
        {1, 1, 1, "1214", 0x9000},
        // Case is folded for the letters A to Z only.
        {0, 0, 0, "aA", 0x6440},
        {0, 1, 0, "aA", 0x9000},
        {1, 0, 1, "aBcD", 0x6441},
        {1, 1, 1, "aBcD", 0x9000},
        {0, 0, 0, "[{", 0x9000},
        {0, 0, 0, "\xC4\xE4", 0x9000},
        {0, 0, 0, "\xC4\xC4", 0x6440},
        {31, 0, 0, "\xC0\xE0", 0x9000},
    };
    // The outcome is the same in every C locale.
    for (const char* locale : {"C", "German_Germany.1252"}) {
        // The second locale matters for "\xC4\xE4": a locale-dependent tolower would fold these
        // two into one letter there and report distance 0, while the table expects 0x9000.
        ASSERT_NE(setlocale(LC_ALL, locale), nullptr) << locale;
        for (const auto& c : cases) {
            // The byte fields are cast to int because a stream would print a uint8_t as a
            // character.
            SCOPED_TRACE(testing::Message() << locale << " distance " << int(c.distance) << " case "
                                            << int(c.caseSensitive) << " sequence " << int(c.sequence) << " \""
                                            << c.pin << "\"");
            // Leaves checks at 0. CheckDistance reports failures all the same, so whether the rule
            // is enabled is not decided inside it.
            PinPolicy policy;
            policy.distance = c.distance;
            policy.distanceCaseSensitive = c.caseSensitive;
            policy.distanceSequenceMode = c.sequence;
            const ByteBuffer pin = Pin(c.pin);
            EXPECT_CODE(policy.CheckDistance(pin), c.code);
            // Case folding must work on values read from the PIN and not write the folded letters
            // back into the caller's buffer.
            EXPECT_EQ(Bytes(pin), c.pin);
        }
    }
    setlocale(LC_ALL, "C");
}

TEST(PinPolicy, CheckClasses)
{
    // One more than a byte can count. A counter of eight bits would wrap to 0 and the class would
    // look unused.
    const std::string many(256, 'a');
    const struct {
        uint8_t mask, minClasses, minMembers, minLength;
        std::string pin;
        // The low four bits carry a different number in each family: 0x6490 the classes used,
        // 0x64B0 the members of the short class, 0x64A0 the length required, not the length found.
        // So "abc12" against a minimum of 6 gives 0x64A6, and against 20 gives 0x64A4. In "aBCD12"
        // with mask 2 | 4 the "a" is ignored, the capitals reach 3 and the two digits give 0x64B2.
        uint32_t code;
    } cases[] = {
        {1 | 2 | 4, 2, 1, 0, "abcdef", 0x6491},
        {1 | 8, 2, 1, 0, "abc$", 0x9000},
        {2 | 4, 2, 3, 0, "aBCD12", 0x64B2},
        {2 | 4, 2, 3, 0, "aBCD123", 0x9000},
        {1 | 4, 2, 1, 6, "abc12", 0x64A6},
        {1 | 4, 2, 1, 5, "abc12", 0x9000},
        {1 | 4, 2, 1, 20, "abc12", 0x64A4},
        // The class tests come before the length.
        {1 | 4, 2, 1, 10, "abc", 0x6491},
        {1 | 4, 2, 2, 10, "ab1", 0x64B1},
        // The first short class in the order 1, 2, 4, 8 is reported.
        {1 | 2 | 4, 3, 4, 0, "aaB11", 0x64B2},
        {4 | 8, 2, 4, 0, "!!!1", 0x64B1},
        // Classes outside the mask do not count.
        {4, 1, 1, 0, "abc", 0x6490},
        {0, 0, 0, 0, "abc", 0x9000},
        // Space is no punctuation; other bytes form one class, full once used.
        {8, 1, 1, 0, " ", 0x6490},
        {8, 1, 1, 0, "~", 0x9000},
        {1 | 16, 2, 3, 0, "aaa\xE9", 0x9000},
        {1 | 16, 2, 3, 0, "aa\xE9", 0x64B2},
        {16, 1, 1, 0, "\t", 0x9000},
        // Counters do not wrap; the code keeps the count's low four bits.
        {1 | 4, 2, 1, 0, many + "1", 0x9000},
        {1, 1, 1, 0, many, 0x9000},
        {1 | 4, 2, 20, 0, std::string(17, 'a') + std::string(20, '1'), 0x64B1},
        {1 | 4, 2, 255, 0, many + std::string(255, '1'), 0x9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << int(c.mask) << " classes " << int(c.minClasses) << " members "
                                        << int(c.minMembers) << " length " << int(c.minLength) << " \""
                                        << c.pin.substr(0, 20) << "\"");
        PinPolicy policy;
        policy.classMask = c.mask;
        policy.minClasses = c.minClasses;
        policy.minMembers = c.minMembers;
        policy.minLength = c.minLength;
        EXPECT_CODE(policy.CheckClasses(Pin(c.pin)), c.code);
    }
}

TEST(PinPolicy, CheckRestriction)
{
    const std::string digits = "0123456789";
    const struct {
        uint8_t mode;
        // Some literals are split, as in "\xE9" "abc", because a hex escape runs on through
        // following hex digits and would swallow the letters.
        std::string set, pin;
        // Mode 1 lists the allowed bytes, mode 0 the forbidden ones. The code is 0x6400 plus the
        // zero-based position of the first offending byte: "12a4" against the digits stops at
        // index 2 and gives 0x6402.
        uint32_t code;
        uint8_t offending;
    } cases[] = {
        {1, digits, "12a4", 0x6402, 'a'},
        {1, digits, "1234", 0x9000, 'Q'},
        {0, "#", "ab#", 0x6402, '#'},
        {0, "#", "abc", 0x9000, 'Q'},
        {0, "#", "", 0x9000, 'Q'},
        {1, digits, "", 0x9000, 'Q'},
        // A zero byte is a listed byte, and the set goes on behind it.
        {0, std::string("\0#", 2), "ab#", 0x6402, '#'},
        {1, std::string("\0a", 2), "aa", 0x9000, 'Q'},
        // Position 17: the low four bits.
        {0, "#", std::string(17, 'a') + "#", 0x6401, '#'},
        {1, "", "a", 0x6400, 'a'},
        {0, "", "a", 0x9000, 'Q'},
        {1, "\xE9" "abc", "a\xE9", 0x9000, 'Q'},
        {0, "\xE9", "ab\xE9", 0x6402, 0xE9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " set \"" << c.set << "\" pin \"" << c.pin
                                        << "\"");
        PinPolicy policy;
        policy.restrictionMode = c.mode;
        policy.restrictionSet = Pin(c.set);
        // A marker that differs from the offending bytes in the table: still 'Q' afterwards means
        // that a passing check did not write the field.
        policy.offendingCharacter = 'Q';
        EXPECT_CODE(policy.CheckRestriction(Pin(c.pin)), c.code);
        EXPECT_EQ(policy.offendingCharacter, c.offending);
    }
}

TEST(PinPolicy, ToleranceLevel)
{
    const struct {
        uint8_t threshold, squared;
        // Plain thresholds split at 5 and 12: 1 to 5 give level 1, 6 to 12 level 2, higher ones 3,
        // and 0 also gives 3. The squared cases fit the same limits after squaring: 2 becomes 4, 3
        // becomes 9, 4 becomes 16. 255 squared is 65025, which cut to a byte would be 1 and
        // wrongly give level 1.
        int32_t level;
    } cases[] = {
        {0, 0, 3}, {1, 0, 1}, {5, 0, 1}, {6, 0, 2}, {12, 0, 2}, {13, 0, 3}, {255, 0, 3},
        {0, 1, 3}, {1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {4, 1, 3}, {255, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.threshold) << (c.squared ? " squared" : ""));
        PinPolicy policy;
        policy.similarityThreshold = c.threshold;
        policy.thresholdSquared = c.squared;
        EXPECT_EQ(policy.ToleranceLevel(), c.level);
    }
}
