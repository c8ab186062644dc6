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

// Overwrites the characters a string holds (its own buffer, not a copy).
inline void SecureWipe(wxString& text)
{
    if (!text.empty()) {
        wxStringBuffer buffer(text, text.length());
        SecureWipe(static_cast<wxChar*>(buffer), text.length() * sizeof(wxChar));
    }
    text.clear();
}

inline void SecureWipe(wxScopedCharBuffer& bytes)
{
    SecureWipe(bytes.data(), bytes.length());
}
