/*
 * Supplies the check and cross bitmaps of the rule rows. LoadRuleIcon asks CachedBitmap for the
 * bitmap by name and passes along the function that decodes it from the icon resource; creating
 * and updating a control both go through LoadRuleIcon.
 */
#include "RuleIcon.h"

#include "ImageCache.h"

#include <wx/icon.h>
#include <wx/image.h>

namespace {

constexpr int kSize = 16;

wxBitmap DecodeRuleIcon(const wxString& name)
{
    // The size is named: without it the toolkit loads the system icon size.
    const wxIcon icon(name, wxBITMAP_TYPE_ICO_RESOURCE, kSize, kSize);
    // A failed load gives an invalid bitmap, not an error.
    if (!icon.IsOk())
        return wxBitmap();
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk())
        return wxBitmap();
    // Holds the result to 16x16 even if the converted icon has another size.
    image.Rescale(kSize, kSize);
    return wxBitmap(image);
}

wxBitmap DecodeCheck()
{
    return DecodeRuleIcon(wxS("check"));
}

wxBitmap DecodeCross()
{
    return DecodeRuleIcon(wxS("cross"));
}

} // namespace

wxBitmap LoadRuleIcon(bool ruleMet)
{
    return ruleMet ? CachedBitmap(wxS("check"), DecodeCheck) : CachedBitmap(wxS("cross"), DecodeCross);
}

wxStaticBitmap* CreateRuleIcon(wxWindow* parent, bool ruleMet)
{
    return new wxStaticBitmap(parent, wxID_ANY, LoadRuleIcon(ruleMet), wxDefaultPosition, wxSize(kSize, kSize),
                              wxALIGN_CENTRE, wxS("staticBitmap"));
}

void SetRuleIcon(wxStaticBitmap* icon, bool ruleMet)
{
    icon->SetBitmap(LoadRuleIcon(ruleMet));
}
