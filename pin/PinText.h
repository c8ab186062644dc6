// PIN text as the dialogs handle it: UTF-16 in the toolkit's strings, counted
// in typed characters (a surrogate pair is one) and in UTF-8 bytes, the form
// in which the PIN is measured against its limits and handed to the caller.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

// Characters as typed: a surrogate pair counts once, any other UTF-16 unit
// (an unpaired surrogate included) once.
size_t CharCount(const wxString& text);

// The UTF-16 index at which character number charIndex begins; the length of
// the text when charIndex is at or beyond its end.
size_t UnitIndex(const wxString& text, size_t charIndex);

// The number of UTF-8 bytes of the text; false (and 0) when the text holds an
// unpaired surrogate, which has no UTF-8 form.
bool Utf8Length(const wxString& text, size_t* bytes);

// The UTF-8 bytes of a PIN in a buffer of its own, overwritten when the object
// goes. IsOk is false when the text has no UTF-8 form; the buffer is then empty.
class CPinUtf8 {
public:
    explicit CPinUtf8(const wxString& text);
    ~CPinUtf8();
    CPinUtf8(const CPinUtf8&) = delete;
    CPinUtf8& operator=(const CPinUtf8&) = delete;

    bool IsOk() const { return m_ok; }
    const unsigned char* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
    bool m_ok = false;
};

// Overwrites a string that held PIN characters when the scope ends.
class CWipeOnExit {
public:
    explicit CWipeOnExit(wxString& text) : m_text(text) {}
    ~CWipeOnExit();
    CWipeOnExit(const CWipeOnExit&) = delete;
    CWipeOnExit& operator=(const CWipeOnExit&) = delete;

private:
    wxString& m_text;
};
