// PIN text handling without windows: counting typed characters and UTF-8
// bytes, the UTF-8 form handed to the caller, handing a PIN over into the
// caller's buffer, and wiping strings that held PIN characters.
#include <gtest/gtest.h>

#include "PinRequest.h"
#include "PinText.h"
#include "SecureMemory.h"

#include <vector>

namespace {

// The field chars counts a surrogate pair as one character and an unpaired half as one too, so it
// is meaningful even when valid is false.
struct TextCase {
    const char* what;
    std::wstring text;
    size_t chars;
    bool valid;
    std::vector<uint8_t> utf8; // when valid
};

// The pair case holds four UTF-16 units but three characters and six bytes: one for a, four for
// the pair, one for b. Text with an unpaired half has no UTF-8 form, so its byte list stays empty.
const TextCase kTexts[] = {
    {"empty", L"", 0, true, {}},
    {"ASCII", L"1234", 4, true, {'1', '2', '3', '4'}},
    {"two-byte letter", L"\x00E9", 1, true, {0xC3, 0xA9}},
    {"three-byte sign", L"\x20AC", 1, true, {0xE2, 0x82, 0xAC}},
    {"last of the basic plane", L"\xFFFF", 1, true, {0xEF, 0xBF, 0xBF}},
    {"surrogate pair", L"a\xD83D\xDE00" L"b", 3, true, {'a', 0xF0, 0x9F, 0x98, 0x80, 'b'}},
    {"highest pair", L"\xDBFF\xDFFF", 1, true, {0xF4, 0x8F, 0xBF, 0xBF}},
    {"first half alone at the end", L"12\xD83D", 3, false, {}},
    {"first half before a letter", L"\xD83D" L"1", 2, false, {}},
    {"second half alone", L"\xDE00", 1, false, {}},
    {"halves the wrong way round", L"\xDE00\xD83D", 2, false, {}},
};

// The size is passed along so that the length comes from the string and not from a search for a
// terminator.
wxString Wx(const std::wstring& text)
{
    return wxString(text.c_str(), text.size());
}

} // namespace

TEST(PinText, CountsCharactersAndUtf8Bytes)
{
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.what);
        const wxString text = Wx(c.text);
        EXPECT_EQ(CharCount(text), c.chars);
        // No case expects 99, so a call that leaves the output untouched fails. For invalid text
        // the output must be set to 0.
        size_t bytes = 99;
        EXPECT_EQ(Utf8Length(text, &bytes), c.valid);
        EXPECT_EQ(bytes, c.valid ? c.utf8.size() : 0u);
        const CPinUtf8 utf8(text);
        EXPECT_EQ(utf8.IsOk(), c.valid);
        EXPECT_EQ(std::vector<uint8_t>(utf8.Data(), utf8.Data() + utf8.Size()), c.utf8);
    }
}

TEST(PinText, FindsWhereEachCharacterBegins)
{
    // The literal is split because b and c are hex digits and would otherwise be read as part of
    // the escape before them.
    const wxString text = Wx(L"a\xD83D\xDE00" L"b\xDE00" L"c");
    // The units are a at 0, the pair at 1 and 2, b at 3, the lone half at 4 and c at 5. Character
    // 2 therefore begins at unit 3, and indexes from 5 on give the length, 6.
    const size_t expected[] = {0, 1, 3, 4, 5, 6, 6, 6};
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(UnitIndex(text, i), expected[i]);
    }
}

TEST(PinHandOver, CopiesThePinOnlyWhenItFits)
{
    struct Case {
        const char* what;
        std::wstring pin;
        uint32_t capacity;
        uint32_t result;
        std::vector<uint8_t> bytes; // written when the result stays OK
    };
    const Case cases[] = {
        {"fits with room", L"1234", 8, kResultOk, {'1', '2', '3', '4'}},
        {"exactly the capacity", L"\x00E9" L"1", 3, kResultOk, {0xC3, 0xA9, '1'}},
        {"one byte over", L"\x00E9" L"1", 2, kResultTooLong, {}},
        {"empty PIN, no room", L"", 0, kResultOk, {}},
        {"no UTF-8 form", L"12\xD83D", 8, kResultCancel, {}},
        {"no UTF-8 form and empty otherwise", L"\xDE00", 8, kResultCancel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One byte more than the capacity is allocated and all are filled with 0xEE, so a write
        // past the end shows up without leaving the vector.
        std::vector<uint8_t> data(c.capacity + 1, 0xEE);
        // A capacity of 0 goes with a null pointer, so the empty PIN must succeed without needing
        // a buffer.
        PinBuffer buffer = {c.capacity ? data.data() : nullptr, c.capacity};
        PinReply reply = {&buffer, kResultOk};
        HandOverPin(Wx(c.pin), &reply);
        EXPECT_EQ(reply.result, c.result);
        if (c.result == kResultOk) {
            EXPECT_EQ(buffer.length, c.bytes.size());
            EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + c.bytes.size()), c.bytes);
            // The byte after the PIN must be untouched: no terminator is added. When the PIN fills
            // the capacity, as with 3 of 3 bytes, this is the extra byte.
            EXPECT_EQ(data[c.bytes.size()], 0xEE);
        } else {
            // A refused PIN leaves no partial copy, and the length still holds the capacity that
            // was passed in.
            EXPECT_EQ(buffer.length, c.capacity);
            EXPECT_EQ(data, std::vector<uint8_t>(c.capacity + 1, 0xEE));
        }
    }
}

TEST(SecureWipe, OverwritesTheStringsOwnStorage)
{
    struct Case {
        const char* what;
        size_t reserve;
        std::wstring before; // an earlier, longer value
        std::wstring value;
    };
    const Case cases[] = {
        {"short, in the string itself", 0, L"", L"123"},
        {"long, in its own storage", 0, L"", L"1234567890abcdefghij"},
        {"a shorter value after a longer one", 64, L"1234567890abcdefghij", L"12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxString pin;
        pin.reserve(c.reserve);
        if (!c.before.empty())
            pin = Wx(c.before);
        pin = Wx(c.value);
        // Capacity and address are taken after the last assignment, which may change the storage,
        // and before the wipe.
        const size_t capacity = pin.capacity();
        const wxChar* storage = pin.wx_str();
        SecureWipe(pin);
        EXPECT_TRUE(pin.empty());
        // This check is fatal because the old address could not be read validly if the wipe had
        // replaced the storage.
        ASSERT_EQ(pin.wx_str(), storage) << "the storage is kept, so it can be inspected";
        // The loop runs over the whole capacity and the terminator, not just the length, since
        // characters of a longer earlier value can lie behind a shorter one.
        for (size_t i = 0; i <= capacity; ++i)
            EXPECT_EQ(storage[i], 0) << "at " << i;
    }
}
