// Texts that the notices and the enrolment hint cut into lines themselves, one
// static text per line.
#pragma once

#include <wx/string.h>

#include <vector>

// A line ends at '\n', or at the next blank once it holds more than limit
// characters; the character that ends a line is dropped and words are never
// cut. "\n\n" gives an empty line; a last line that is not empty is kept.
std::vector<wxString> CutIntoLines(const wxString& text, size_t limit);
