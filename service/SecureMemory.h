// Wiping of memory that held PIN material, in a way the compiler keeps.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include <wx/buffer.h>
#include <wx/string.h>

inline void SecureWipe(void* data, size_t bytes)
{
    if (data && bytes)
        SecureZeroMemory(data, bytes);
}

// Overwrites the characters a string holds in its own storage, and whatever an
// earlier, longer value left behind in that storage, then empties it. (A
// wxStringBuffer would not do: with the toolkit's std::wstring-based strings it
// hands out a copy of the characters.)
inline void SecureWipe(wxString& text)
{
    wxChar* storage = const_cast<wxChar*>(text.wx_str());
    SecureWipe(storage, (text.capacity() + 1) * sizeof(wxChar));
    text.clear();
}

inline void SecureWipe(wxScopedCharBuffer& bytes)
{
    SecureWipe(bytes.data(), bytes.length());
}
