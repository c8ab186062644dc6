/*
 * Measures and encodes UTF-16 text character by character. The counting, indexing and encoding
 * loops all step with UnitsAt, so they agree on where a character begins. CPinUtf8 first runs
 * Utf8Length, which rejects text without a UTF-8 form, and then encodes into a buffer of exactly
 * that size.
 */
#include "PinText.h"

#include "SecureMemory.h"

namespace {

bool IsHigh(wxChar unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(wxChar unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Units of the character that begins at index i: 2 for a surrogate pair, else 1.
size_t UnitsAt(const wxString& text, size_t i)
{
    // The bounds test comes first, so a high surrogate at the very end counts as one unit.
    return i + 1 < text.length() && IsHigh(text[i]) && IsLow(text[i + 1]) ? 2 : 1;
}

} // namespace

size_t CharCount(const wxString& text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.length(); i += UnitsAt(text, i))
        ++count;
    return count;
}

size_t UnitIndex(const wxString& text, size_t charIndex)
{
    size_t i = 0;
    // For D83D DE00 0041, charIndex 1 gives index 2, past the whole pair.
    for (; i < text.length() && charIndex > 0; --charIndex)
        i += UnitsAt(text, i);
    return i;
}

bool Utf8Length(const wxString& text, size_t* bytes)
{
    size_t total = 0;
    for (size_t i = 0; i < text.length();) {
        const wxChar unit = text[i];
        if (UnitsAt(text, i) == 2) {
            total += 4;
            i += 2;
            continue;
        }
        // Pairs were taken above, so a surrogate that gets here is unpaired.
        if (IsHigh(unit) || IsLow(unit)) {
            *bytes = 0;
            return false;
        }
        total += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        ++i;
    }
    *bytes = total;
    return true;
}

CPinUtf8::CPinUtf8(const wxString& text)
{
    size_t size = 0;
    // Leaves m_ok false and the buffer empty.
    if (!Utf8Length(text, &size))
        return;
    // Sized once, so that no reallocation leaves a copy behind.
    m_bytes.resize(size);
    unsigned char* out = m_bytes.data();
    for (size_t i = 0; i < text.length();) {
        uint32_t code = static_cast<uint32_t>(text[i]);
        if (UnitsAt(text, i) == 2) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            i += 2;
        } else {
            ++i;
        }
        // These limits must match those in Utf8Length: out is written without a bounds check,
        // relying on the size computed there.
        if (code < 0x80) {
            *out++ = static_cast<unsigned char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (code >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<unsigned char>(0xE0 | (code >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<unsigned char>(0xF0 | (code >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
    }
    m_ok = true;
}

CPinUtf8::~CPinUtf8()
{
    SecureWipe(m_bytes.data(), m_bytes.size());
}

CWipeOnExit::~CWipeOnExit()
{
    // m_text is a reference, so the string must outlive this object.
    SecureWipe(m_text);
}
