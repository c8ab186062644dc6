// The library's copy of a token's PIN policy, the local checks of a new PIN
// against three of its rules, and the texts that describe the rules and the
// outcomes of the checks.
//
// Every check returns a status word in the manner of ISO 7816: 0x9000 when the
// rule holds, 0x64xx when it does not, with the detail in the low bits.
#pragma once

#include "ByteBuffer.h"

#include <wx/string.h>

#include <cstdint>

struct PinPolicySource;

// Bits of PinPolicy::checks: the rules the policy enables.
enum : uint8_t {
    kPolicyDistance = 1,
    kPolicyClasses = 2,
    kPolicyHistory = 4,
    kPolicyRestriction = 8,
};

// Bits of PinPolicy::classMask: the character classes.
enum : uint8_t {
    kClassLower = 1,       // a to z
    kClassUpper = 2,       // A to Z
    kClassDigit = 4,       // 0 to 9
    kClassPunctuation = 8, // printable ASCII other than letters, digits and space
    kClassOther = 16,      // every other byte
};

// Result codes; the rule's detail is added to the family's base.
constexpr uint32_t kPolicyOk = 0x9000;
constexpr uint32_t kPolicyRestrictedByte = 0x6400;   // + position & 15
constexpr uint32_t kPolicyTooClose = 0x6440;         // + step & 15
constexpr uint32_t kPolicyTooFewClasses = 0x6490;    // + classes used & 15
constexpr uint32_t kPolicyTooShort = 0x64A0;         // + minLength & 15
constexpr uint32_t kPolicyClassTooSmall = 0x64B0;    // + members & 15
constexpr uint32_t kPolicyHistoryFamily = 0x64C0;    // + tolerance detail

struct PinPolicy {
    PinPolicy();

    // Copies the caller's policy; false when its version is above 3 or it holds
    // no record. Keeps no pointer into the caller's blocks.
    bool Load(const PinPolicySource* source);

    // The checks take the PIN's bytes in a copy of their own. They do not look
    // at `checks`: the caller decides which rules to run.
    uint32_t CheckDistance(ByteBuffer pin) const;
    uint32_t CheckClasses(ByteBuffer pin) const;
    // Stores the first byte that is not allowed in offendingCharacter.
    uint32_t CheckRestriction(ByteBuffer pin);

    // The history's tolerance: 1 low, 2 medium, 3 high.
    int32_t ToleranceLevel() const;

    // Descriptions of the four rules, translated.
    wxString DescribeDistance() const;
    wxString DescribeClasses() const;
    wxString DescribeHistory() const;
    wxString DescribeRestriction() const;
    // The message for a check's result code; the PIN's bytes name the classes
    // used and the character that is not allowed.
    wxString DescribeResult(uint32_t code, ByteBuffer pin) const;
    wxString DescribeMissingClasses(ByteBuffer pin) const;
    wxString DescribeHistoryResult(uint32_t code) const;
    wxString DescribeRestrictionResult(uint32_t code, ByteBuffer pin) const;

    uint8_t checks;                // kPolicy* bits
    uint8_t distance;              // consecutive bytes must lie more than this apart
    uint8_t distanceCaseSensitive; // 0: letters are compared in lower case
    uint8_t distanceSequenceMode;  // non-zero: only one constant-step run fails
    uint8_t minClasses;
    uint8_t minMembers;
    uint8_t minLength;
    uint8_t classMask; // kClass* bits
    uint8_t similarityThreshold;
    uint8_t historySize; // 255: the maximum available on the card
    uint8_t similarityIgnoresCase;
    uint8_t thresholdSquared;
    uint8_t exactHistory;
    ByteBuffer restrictionSet;
    uint8_t offendingCharacter;
    uint8_t restrictionMode; // non-zero: only the listed bytes are allowed
};
