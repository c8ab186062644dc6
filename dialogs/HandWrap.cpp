/*
 * Builds the lines in one pass, testing the length only when a blank arrives.
 */
#include "HandWrap.h"

std::vector<wxString> CutIntoLines(const wxString& text, size_t limit)
{
    std::vector<wxString> lines;
    wxString line;
    for (wxUniChar c : text) {
        // With limit 5, "one two three" gives "one two" and "three".
        if (c == '\n' || (c == ' ' && line.length() > limit)) {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
