/*
 * Looks up English UTF-8 texts in the current locale and vets translated printf formats. Tr reads
 * the locale under the shared side of the one lock that LocaleLock hands out. TrFormat goes
 * through Tr, then reduces both formats to the conversions that read arguments and keeps the
 * translation only if the two lists match.
 */
#include "Translate.h"

#include <wx/intl.h>

#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

CSlimLock& LocaleLock()
{
    static CSlimLock lock;
    return lock;
}

wxString Tr(const char* english)
{
    const wxString source = wxString::FromUTF8(english);
    std::shared_lock<CSlimLock> guard(LocaleLock());
    wxLocale* locale = wxGetLocale();
    if (!locale)
        return source;
    // The result is built before the guard is released, so the locale cannot be destroyed during
    // the look-up.
    return wxString(locale->GetString(source));
}

namespace {

// The conversions of a format: for each one, what decides the arguments it reads
// (star width, star precision, length modifier, conversion character).
std::vector<std::wstring> Conversions(const wxString& format)
{
    std::vector<std::wstring> out;
    const std::wstring text = format.ToStdWstring();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == L'%') {
            ++i;
            continue;
        }
        std::wstring conversion;
        size_t j = i + 1;
        while (j < text.size() && wcschr(L"-+ #0", text[j]))
            ++j;
        // Width digits read no argument and are dropped, while a star reads an int and stays:
        // "%-5.2f" gives "f", "%*ld" gives "*ld".
        while (j < text.size() && (iswdigit(text[j]) || text[j] == L'*' || text[j] == L'$')) {
            if (text[j] == L'*' || text[j] == L'$')
                conversion += text[j];
            ++j;
        }
        if (j < text.size() && text[j] == L'.') {
            ++j;
            while (j < text.size() && (iswdigit(text[j]) || text[j] == L'*')) {
                if (text[j] == L'*')
                    conversion += L".*";
                ++j;
            }
        }
        while (j < text.size() && wcschr(L"hlLqjztI6432", text[j]))
            conversion += text[j++];
        // A format that ends inside a conversion gets '?': "%5" gives "?" and so differs from
        // "%5d".
        conversion += j < text.size() ? text[j] : L'?';
        out.push_back(conversion);
        i = j;
    }
    return out;
}

} // namespace

bool SameConversions(const wxString& a, const wxString& b)
{
    return Conversions(a) == Conversions(b);
}

wxString TrFormat(const char* english)
{
    const wxString source = wxString::FromUTF8(english);
    const wxString translated = Tr(english);
    return SameConversions(source, translated) ? translated : source;
}
