// The texts that describe a PIN policy's rules and the results of its checks.
//
// Every English piece is translated where it is used. Pieces with placeholders
// are formatted into a buffer of 500 wide characters (terminator included) and
// cut there. The formatting is the library's own, not the C runtime's: its
// results do not depend on the process locale, and a byte of the restriction
// set or of the PIN prints as the wide character of the same code.
#include "PinPolicy.h"
#include "PinPolicyTexts.h"
#include "Translate.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

namespace {

// The cut applies to each formatted piece on its own. Texts joined from several pieces, such as
// those of DescribeClasses, can be longer than this in total.
constexpr size_t kPieceLength = 500;

// One value for a placeholder.
struct PieceArg {
    // The kind says which member holds the value: Number and Character use number and leave text
    // null, Text uses text only. FormatPiece compares it with the conversion character before it
    // reads either.
    enum Kind { Number, Text, Character } kind;
    long long number;
    const wxString* text;
};

PieceArg Number(long long value)
{
    return {PieceArg::Number, value, nullptr};
}

PieceArg Text(const wxString& text)
{
    // Keeps only the address of the string, so the string must outlive the formatting. A temporary
    // made inside the argument list of FormatPiece does, because it lives until the end of the
    // whole call expression; a PieceArg stored for later use would dangle.
    return {PieceArg::Text, 0, &text};
}

PieceArg Character(uint8_t byte)
{
    return {PieceArg::Character, byte, nullptr};
}

// A placeholder: flags, width, precision, conversion character.
struct Placeholder {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    size_t width = 0;
    bool hasPrecision = false;
    size_t precision = 0;
    wchar_t conversion = 0;
};

// The output of one piece: never more than kPieceLength - 1 characters, always
// terminated.
class PieceBuffer {
public:
    void Put(wchar_t c)
    {
        // The + 1 keeps one element free for the terminator: m_used stops at 499, the last index
        // of the array. Further characters are dropped without any sign to the caller.
        if (m_used + 1 < kPieceLength)
            m_buffer[m_used++] = c;
    }
    void Put(const std::wstring& text)
    {
        for (wchar_t c : text)
            Put(c);
    }
    // A field padded to the placeholder's width.
    void PutField(const Placeholder& p, const std::wstring& field)
    {
        // A field as long as the width or longer gets no padding and is not shortened. The
        // comparison comes first because the sizes are unsigned and the subtraction would
        // otherwise wrap around.
        const size_t pad = field.size() < p.width ? p.width - field.size() : 0;
        if (!p.left)
            Put(std::wstring(pad, L' '));
        Put(field);
        if (p.left)
            Put(std::wstring(pad, L' '));
    }
    wxString Result()
    {
        // The buffer isn't cleared beforehand, so this terminator is what ends the text. The
        // string is then read up to the first zero, which means that a zero character written by
        // %c ends it there.
        m_buffer[m_used] = 0;
        return wxString(m_buffer);
    }

private:
    wchar_t m_buffer[kPieceLength];
    size_t m_used = 0;
};

// A decimal or hexadecimal field as printf writes it.
std::wstring NumberField(const Placeholder& p, long long value)
{
    const bool hex = p.conversion == L'x' || p.conversion == L'X';
    const bool isSigned = p.conversion == L'd' || p.conversion == L'i';
    unsigned long long magnitude = 0;
    std::wstring sign;
    if (isSigned) {
        // The value is narrowed to the 32 bits that a plain %d or %x takes, whatever length
        // letters the format had. The unsigned branch does the same, so -1 under %u gives
        // 4294967295.
        const int v = int(value);
        // Negates in unsigned arithmetic, because the lowest int has no positive counterpart:
        // -2147483648 becomes the magnitude 2147483648 without a signed overflow.
        magnitude = v < 0 ? 0ull - (unsigned long long)(long long)v : (unsigned long long)v;
        sign = v < 0 ? L"-" : p.plus ? L"+" : p.space ? L" " : L"";
    } else {
        magnitude = (unsigned int)value;
    }

    const wchar_t* digitSet = p.conversion == L'X' ? L"0123456789ABCDEF" : L"0123456789abcdef";
    const unsigned base = hex ? 16 : p.conversion == L'o' ? 8 : 10;
    std::wstring digits;
    // Builds the digits from the last to the first. Zero yields no digits here; the minimum below
    // then supplies a single "0", or nothing at all when the format gives a precision of 0.
    for (unsigned long long m = magnitude; m; m /= base)
        digits.insert(digits.begin(), digitSet[m % base]);
    const size_t minimum = p.hasPrecision ? p.precision : 1;
    if (digits.size() < minimum)
        digits.insert(0, minimum - digits.size(), L'0');
    if (hex && p.alternate && magnitude)
        sign += p.conversion == L'X' ? L"0X" : L"0x";

    // Zero padding goes between sign and digits and counts both against the width: %05d with -42
    // has three characters, gets two zeros and gives "-0042". As in C, the minus flag or a
    // precision turns it off. The field then already has its full width, so PutField adds no
    // blanks.
    if (p.zero && !p.left && !p.hasPrecision && sign.size() + digits.size() < p.width)
        digits.insert(0, p.width - sign.size() - digits.size(), L'0');
    return sign + digits;
}

// Formats a piece with the arguments in order. The format comes from TrFormat,
// which uses a translation only when its conversions match the English ones, so
// each placeholder meets an argument of the kind it expects; one that does not
// prints nothing.
wxString FormatPiece(const wxString& translated, std::initializer_list<PieceArg> args)
{
    // Works on a wide copy, so that the index steps through wchar_t units and each one can be
    // compared directly with the format's characters.
    const std::wstring format = translated.ToStdWstring();
    PieceBuffer out;
    const PieceArg* next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            out.Put(format[i]);
            continue;
        }
        // Must come before the placeholder is parsed: a doubled percent sign prints one and takes
        // no argument, so the arguments after it stay in step.
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out.Put(L'%');
            ++i;
            continue;
        }

        Placeholder p;
        size_t j = i + 1;
        // Flags may come in any order and may repeat. A zero is a flag only here, ahead of the
        // width: in "%04X" it sets zero, and the 4 ends the loop and is left for the width.
        for (; j < format.size(); ++j) {
            const wchar_t f = format[j];
            if (f == L'-')
                p.left = true;
            else if (f == L'0')
                p.zero = true;
            else if (f == L'+')
                p.plus = true;
            else if (f == L' ')
                p.space = true;
            else if (f == L'#')
                p.alternate = true;
            else
                break;
        }
        // Reads a run of digits and moves j past it. Limiting the value at every digit keeps a
        // long run from overflowing and the padding from growing huge: "1000" goes 1, 10, 100,
        // 500. Without digits the value stays 0.
        auto count = [&](size_t& value) {
            for (; j < format.size() && format[j] >= L'0' && format[j] <= L'9'; ++j)
                value = std::min(value * 10 + size_t(format[j] - L'0'), kPieceLength);
        };
        count(p.width);
        if (j < format.size() && format[j] == L'.') {
            ++j;
            p.hasPrecision = true;
            count(p.precision);
        }
        // Length letters are skipped without effect, so %ls and %s print alike. The argument's own
        // kind already settles its type.
        while (j < format.size() && wcschr(L"hlLqjzt", format[j]))
            ++j;
        // A placeholder that the format ends in the middle of, such as a lone percent sign at the
        // end, prints nothing and ends the piece.
        if (j >= format.size())
            break;
        p.conversion = format[j];
        // Set before any of the exits below, so that the outer loop goes on behind the conversion
        // character even when the placeholder prints nothing.
        i = j;

        // Each placeholder uses up one argument, even if its kind doesn't fit or its conversion is
        // unknown, so the later ones still meet their own. When the arguments run out, the
        // remaining placeholders print nothing.
        const PieceArg* arg = next != args.end() ? next++ : nullptr;
        if (!arg)
            continue;
        switch (p.conversion) {
        case L'd':
        case L'i':
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            if (arg->kind == PieceArg::Number)
                out.PutField(p, NumberField(p, arg->number));
            break;
        case L's':
            if (arg->kind == PieceArg::Text) {
                std::wstring text = arg->text->ToStdWstring();
                // Ends the text at its first zero character, as a C string would. Without one,
                // find returns npos and substr keeps the whole text.
                text = text.substr(0, text.find(L'\0'));
                if (p.hasPrecision && text.size() > p.precision)
                    text.resize(p.precision);
                out.PutField(p, text);
            }
            break;
        case L'c':
            // The character of the same code, 0 to 255.
            if (arg->kind == PieceArg::Character)
                out.PutField(p, std::wstring(1, wchar_t(uint8_t(arg->number))));
            break;
        default:
            break;
        }
    }
    return out.Result();
}

wxString Disabled(const wxString& head)
{
    return head + Tr("This policy is disabled");
}

// The classes of the bits 1, 2, 4 and 8 with the alphabets by which a PIN is
// found to use them.
struct NamedClass {
    // A single kClass* bit, tested against classMask. The order of the table is also the order in
    // which DescribeClassSet names the classes.
    uint8_t bit;
    const char* alphabet;
};

const NamedClass kNamedClasses[] = {
    {kClassLower, "abcdefghijklmnopqrstuvwxyz"},
    {kClassUpper, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {kClassDigit, "0123456789"},
    {kClassPunctuation, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
};

wxString ClassName(uint8_t bit)
{
    switch (bit) {
    case kClassLower:
        return Tr("downcase letters");
    case kClassUpper:
        return Tr("upcase letters");
    case kClassDigit:
        return Tr("numbers");
    case kClassPunctuation:
        return Tr("punctuation characters");
    default:
        return wxString();
    }
}

} // namespace

int32_t CountBits(uint8_t value)
{
    // Each round clears the lowest set bit, so the rounds equal the number of bits: 13 goes to 12,
    // then 8, then 0, which makes 3.
    int32_t n = 0;
    for (; value; value &= uint8_t(value - 1))
        ++n;
    return n;
}

wxString ListSeparator(uint8_t index, uint8_t count)
{
    // Returns what goes in front of the entry at this index, counted from 0. For three entries
    // that is nothing, then ", ", then " and ".
    if (index == 0)
        return wxString();
    if (count == 1)
        return Tr(", ");
    if (index == count - 1)
        return Tr(" and ");
    return Tr(", ");
}

wxString DescribeClassSet(uint8_t mask)
{
    // Counts every bit of the mask, while only the four named classes are written below. The mask
    // should therefore hold no other bit, or the last name isn't preceded by " and ".
    // DescribeMissingClasses keeps to this by building its masks from the table.
    const int32_t n = CountBits(mask);
    if (n == 0)
        return Tr("nothing");
    wxString text;
    uint8_t written = 0;
    for (const NamedClass& named : kNamedClasses) {
        if (!(mask & named.bit))
            continue;
        // With mask 13, n is 3 and the text becomes "downcase letters, numbers and punctuation
        // characters". The separator depends on the names written so far, not on the position in
        // the table, since classes outside the mask are skipped.
        text += ListSeparator(written, uint8_t(n));
        text += ClassName(named.bit);
        ++written;
    }
    return text;
}

wxString PinPolicy::DescribeDistance() const
{
    const wxString head = Tr("Elementary distance:\n");
    if (!(checks & kPolicyDistance))
        return Disabled(head);

    wxString example;
    // Each example breaks the rule at exactly its limit: the neighbours in "abcd" are 1 apart,
    // which a distance of 1 refuses. Larger distances get no example.
    switch (distance) {
    case 0:
        example = Tr(" for example: ") + Tr("\"aaaa\" would not be correct ");
        break;
    case 1:
        example = Tr(" for example: ") + Tr("\"7654321\" or \"abcd\" would not be correct ");
        break;
    case 2:
        example = Tr(" for example: ") + Tr("\"02468\" would not be correct");
        break;
    default:
        break;
    }
    wxString sentence =
        FormatPiece(TrFormat("The distance between each character has to be more than %d"), {Number(distance)});
    sentence += example;
    if (distanceCaseSensitive == 0)
        sentence += Tr(" without consideration of the case");
    sentence += wxS(".");
    return head + sentence;
}

wxString PinPolicy::DescribeClasses() const
{
    const wxString head = Tr("Character classification:\n");
    if (!(checks & kPolicyClasses))
        return Disabled(head);

    const wxString length =
        FormatPiece(TrFormat("The length of the PIN code has to be at least %d characters.\n"), {Number(minLength)});
    // Every part added here ends in a blank, because the format below sets "%lsand" without one.
    // Mask 5 gives "chosen between downcase letters, numbers, and each class has to be...".
    wxString chosen = Tr("chosen between ");
    if (classMask & kClassLower)
        chosen += Tr("downcase letters, ");
    if (classMask & kClassUpper)
        chosen += Tr("upcase letters, ");
    if (classMask & kClassDigit)
        chosen += Tr("numbers, ");
    if (classMask & kClassPunctuation)
        chosen += Tr("punctuation characters, ");
    if (classMask & kClassOther)
        chosen += Tr("and accentuated characters, ");
    const wxString word = minClasses == 1 ? Tr("classe") : Tr("classes");
    const wxString members =
        minMembers == 1 ? Tr("1 character") : FormatPiece(TrFormat("%d characters"), {Number(minMembers)});
    // The arguments are matched by position only, so their order here must follow the order of the
    // placeholders in the English text.
    const wxString rule =
        FormatPiece(TrFormat("The PIN code has to use a minimum number of %d %ls %lsand each class has to be "
                             "composed of a minimum of %ls."),
            {Number(minClasses), Text(word), Text(chosen), Text(members)});
    return head + length + rule;
}

wxString PinPolicy::DescribeHistory() const
{
    wxString head = Tr("History checking:\n");
    if (!(checks & kPolicyHistory))
        return Disabled(head);

    // The bare number is not translated.
    const wxString size =
        historySize == 255 ? Tr("the maximum available on the card") : wxString::Format(wxS("%d"), int(historySize));
    head += FormatPiece(TrFormat("The size of the history memory is %ls"), {Text(size)});
    if (exactHistory) {
        head += Tr(". All PINs present in the history will be refused.");
    } else {
        wxString level;
        // The level comes from the threshold, squared first if thresholdSquared is set: 3 counts
        // as 9 then and gives medium, but as 3 gives low. A threshold of 0 gives high.
        switch (ToleranceLevel()) {
        case 1:
            level = Tr("low, the two compared PIN code shouldn't share any common letters, or at least at the same "
                       "place.");
            break;
        case 2:
            level = Tr("medium, the two compared PIN code don't have to share too much common letters at the same "
                       "place.");
            break;
        default:
            level = Tr("high, the two compared PIN code cannot be the same, or really similar.");
            break;
        }
        head += FormatPiece(TrFormat(", and the level of tolerance is %ls"), {Text(level)});
    }
    head += similarityIgnoresCase ? Tr(" The similarity is calculated without regarding the case.")
                                  : Tr(" This similarity is calculated regarding the case.");
    return head;
}

wxString PinPolicy::DescribeRestriction() const
{
    wxString head = Tr("Character restriction:\n");
    if (!(checks & kPolicyRestriction))
        return Disabled(head);
    if (restrictionSet.Size() == 0)
        return head + Tr("All the characters are allowed.");

    head += restrictionMode == 0 ? Tr("Some characters are disallowed for usage in the PIN.")
                                 : Tr("Only some characters are allowed for usage in the PIN.");
    // Each byte as the wide character of the same code.
    wxString list;
    const uint8_t* bytes = restrictionSet.Data();
    for (uint64_t i = 0; i < restrictionSet.Size(); ++i)
        list.append(1, wchar_t(bytes[i]));
    // The list shares the piece's 499 characters with the sentence. The English text has 16
    // characters before it, so at most 483 bytes of the set are shown, and a longer list also
    // pushes out the closing words.
    head += FormatPiece(TrFormat("Those one are: \"%ls\" (without the surrounding `\"`)"), {Text(list)});
    return head;
}

wxString PinPolicy::DescribeResult(uint32_t code, ByteBuffer pin) const
{
    // Drops the low six bits, which hold the detail, and keeps the family. Limits such as distance
    // and minMembers are read from this object, so it must still hold the policy that the check
    // ran with.
    switch (code & 0xFFC0) {
    case kPolicyRestrictedByte:
        return DescribeRestrictionResult(code, pin);
    case kPolicyTooClose:
        return FormatPiece(
            TrFormat("PIN too weak:\ndistance between consecutive characters is equal to %d\n It has to be "
                     "greater than %d."),
            {Number(code & 0x3F), Number(distance)});
    // Three results share this family, as their bases 0x6490, 0x64A0 and 0x64B0 differ only in the
    // bits 0x30. For example, 0x64A6 gives 0x6480, then 0x20, and the low four bits give a minimum
    // length of 6.
    case 0x6480:
        switch (code & 0x30) {
        case 0x10:
            return DescribeMissingClasses(pin);
        case 0x20:
            return FormatPiece(TrFormat("PIN code too short:\nThe policy expects a length of %d characters minimum"),
                {Number(code & 0xF)});
        case 0x30:
            return FormatPiece(
                TrFormat("Class not enough populated:\nThis PIN only use a sufficient number of class,\nbut one "
                         "of them only count %d members\n It has to be at least %d."),
                {Number(code & 0xF), Number(minMembers)});
        default:
            return FormatPiece(TrFormat("Unrecognized error code : %04X"), {Number(code)});
        }
    case kPolicyHistoryFamily:
        return DescribeHistoryResult(code);
    case kPolicyOk:
        return Tr("Congratulation,\n This seems to be a valid PIN code");
    default:
        return FormatPiece(TrFormat("Communication problem : %04X"), {Number(code)});
    }
}

wxString PinPolicy::DescribeMissingClasses(ByteBuffer pin) const
{
    uint8_t used = 0;
    uint8_t missing = 0;
    const uint8_t* p = pin.Data();
    for (const NamedClass& named : kNamedClasses) {
        if (!(classMask & named.bit))
            continue;
        bool found = false;
        // The test for zero is needed because strchr also finds the terminator, so a zero byte
        // would seem to belong to every class. With mask 7 and the PIN "ab12", used becomes 5 and
        // missing 2.
        for (uint64_t i = 0; i < pin.Size() && !found; ++i)
            found = p[i] != 0 && std::strchr(named.alphabet, p[i]) != nullptr;
        (found ? used : missing) |= named.bit;
    }
    return FormatPiece(TrFormat("PIN code invalid:\nThis PIN uses %ls.\nIt is missing %ls."),
        {Text(DescribeClassSet(used)), Text(DescribeClassSet(missing))});
}

wxString PinPolicy::DescribeHistoryResult(uint32_t code) const
{
    // The code alone doesn't tell the two history rules apart; exactHistory does. Only the
    // similarity rule reads a level from the code's low bits, while the exact one names the size
    // of the history.
    if (!exactHistory)
        return FormatPiece(
            TrFormat("PIN code too similar to an old one:\nThe similarity is too high for the choosen tolerance "
                     "level (%d).\nThe internal threshold is set to %d."),
            {Number(code & 0x3F), Number(similarityThreshold)});
    return FormatPiece(
        TrFormat("PIN code already known:\nThe PIN you entered is the same as one of the last %d PIN that was "
                 "previously set on this token."),
        {Number(historySize)});
}

wxString PinPolicy::DescribeRestrictionResult(uint32_t code, ByteBuffer pin) const
{
    const uint32_t i = code & 0xF;
    // Prefers the PIN's own byte at the index from the code. If the PIN passed in is too short for
    // that index, the byte that CheckRestriction last stored is shown instead.
    const uint8_t character = i < pin.Size() ? pin.Data()[i] : offendingCharacter;
    return FormatPiece(TrFormat("Pin code contains at least a disallowed characters: \"%c\""), {Character(character)});
}
