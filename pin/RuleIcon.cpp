#include "RuleIcon.h"

#include <wx/icon.h>
#include <wx/image.h>

namespace {

constexpr int kSize = 16;

} // namespace

wxBitmap LoadRuleIcon(bool ruleMet)
{
    // The size is named: without it the toolkit loads the system icon size.
    const wxIcon icon(ruleMet ? wxS("check") : wxS("cross"), wxBITMAP_TYPE_ICO_RESOURCE, kSize, kSize);
    if (!icon.IsOk())
        return wxBitmap();
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk())
        return wxBitmap();
    image.Rescale(kSize, kSize);
    return wxBitmap(image);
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
