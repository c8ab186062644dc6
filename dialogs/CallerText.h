// Texts that callers hand over in their blocks: UTF-8, zero-terminated.
#pragma once

#include <wx/string.h>

// A null pointer, or text that is not valid UTF-8, reads as empty.
inline wxString CallerText(const char* utf8)
{
    return utf8 ? wxString::FromUTF8(utf8) : wxString();
}
