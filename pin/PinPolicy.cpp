#include "PinPolicy.h"

#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include <cstdlib>
#include <cstring>

namespace {

// Lower case for the letters A to Z only: the same for every byte in every
// locale.
uint8_t FoldCase(uint8_t c)
{
    return c >= 'A' && c <= 'Z' ? uint8_t(c + ('a' - 'A')) : c;
}

// The index of a byte's class: 0 lower-case, 1 upper-case, 2 digit,
// 3 punctuation, 4 any other byte; the class's bit is 1 << index.
int ClassIndex(uint8_t c)
{
    if (c >= 'a' && c <= 'z')
        return 0;
    if (c >= 'A' && c <= 'Z')
        return 1;
    if (c >= '0' && c <= '9')
        return 2;
    if (c > ' ' && c < 0x7F)
        return 3;
    return 4;
}

constexpr int kClassCount = 5;

} // namespace

PinPolicy::PinPolicy()
    : checks(0), distance(0), distanceCaseSensitive(0), distanceSequenceMode(0), minClasses(0),
      minMembers(0), minLength(0), classMask(0), similarityThreshold(0), historySize(0),
      similarityIgnoresCase(0), thresholdSquared(0), exactHistory(0), restrictionSet(""),
      offendingCharacter(0), restrictionMode(0)
{
}

bool PinPolicy::Load(const PinPolicySource* source)
{
    if (!source || source->version > 3 || !source->record)
        return false;
    const PinPolicyRecord& record = *source->record;

    // A missing set, or missing characters, is an empty set.
    const PinCharacterSet* set = record.characterSet;
    const bool listed = set && set->characters && set->length;
    ByteBuffer characters = listed ? ByteBuffer(set->characters, set->length) : ByteBuffer("");
    // A set that could not be copied must not read as a set without characters.
    if (listed && characters.IsNull())
        return false;

    checks = record.checks;
    distance = record.distance;
    distanceCaseSensitive = record.distanceCaseSensitive;
    distanceSequenceMode = record.distanceSequenceMode;
    minClasses = record.minClasses;
    minMembers = record.minMembers;
    minLength = record.minLength;
    classMask = record.classMask;
    similarityThreshold = record.similarityThreshold;
    historySize = record.historySize;
    similarityIgnoresCase = record.similarityIgnoresCase;
    thresholdSquared = record.thresholdSquared;
    exactHistory = record.exactHistory;
    offendingCharacter = record.offendingCharacter;
    restrictionMode = record.restrictionMode;
    restrictionSet = characters;
    return true;
}

uint32_t PinPolicy::CheckDistance(ByteBuffer pin) const
{
    const uint64_t n = pin.Size();
    if (n < (distanceSequenceMode ? 3u : 2u))
        return kPolicyOk;
    const uint8_t* p = pin.Data();
    const bool fold = distanceCaseSensitive == 0;
    auto at = [&](uint64_t i) { return int(fold ? FoldCase(p[i]) : p[i]); };
    auto step = [&](uint64_t i) { return at(i - 1) - at(i); };

    if (!distanceSequenceMode) {
        for (uint64_t i = 1; i < n; ++i) {
            const int apart = std::abs(step(i));
            if (apart <= distance)
                return kPolicyTooClose + (uint32_t(apart) & 15);
        }
        return kPolicyOk;
    }

    const int first = step(1);
    if (std::abs(first) > distance)
        return kPolicyOk;
    for (uint64_t i = 2; i < n; ++i)
        if (step(i) != first)
            return kPolicyOk;
    return kPolicyTooClose + (uint32_t(std::abs(first)) & 15);
}

uint32_t PinPolicy::CheckClasses(ByteBuffer pin) const
{
    // Wide counters: a class may hold any number of the PIN's bytes.
    uint64_t counts[kClassCount] = {};
    const uint8_t* p = pin.Data();
    for (uint64_t i = 0; i < pin.Size(); ++i)
        ++counts[ClassIndex(p[i])];

    int used = 0;
    int full = 0;
    int firstShort = -1;
    for (int c = 0; c < kClassCount; ++c) {
        if (!counts[c] || !(classMask & (1 << c)))
            continue;
        ++used;
        // The class of every other byte counts as full once it is used.
        if (c == kClassCount - 1 || counts[c] >= minMembers)
            ++full;
        else if (firstShort < 0)
            firstShort = c;
    }

    if (used < minClasses)
        return kPolicyTooFewClasses + (uint32_t(used) & 15);
    if (full < minClasses && firstShort >= 0)
        return kPolicyClassTooSmall + (uint32_t(counts[firstShort]) & 15);
    if (pin.Size() < minLength)
        return kPolicyTooShort + (minLength & 15u);
    return kPolicyOk;
}

uint32_t PinPolicy::CheckRestriction(ByteBuffer pin)
{
    const uint8_t* p = pin.Data();
    // The set is searched by its length: a zero byte in it is a listed byte, and
    // bytes after it are listed too.
    const uint8_t* set = restrictionSet.Data();
    const size_t setSize = restrictionSet.Size();
    for (uint64_t i = 0; i < pin.Size(); ++i) {
        const bool listed = setSize && std::memchr(set, p[i], setSize);
        if (listed == (restrictionMode == 0)) {
            offendingCharacter = p[i];
            return kPolicyRestrictedByte + (uint32_t(i) & 15);
        }
    }
    return kPolicyOk;
}

int32_t PinPolicy::ToleranceLevel() const
{
    const int t = similarityThreshold;
    const int v = thresholdSquared ? t * t : t;
    if (v == 0)
        return 3;
    if (v <= 5)
        return 1;
    if (v <= 12)
        return 2;
    return 3;
}
