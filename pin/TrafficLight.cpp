#include "TrafficLight.h"

#include "ImageCache.h"

#include <wx/icon.h>

namespace {

constexpr int kSize = 32;

// The size is named: without it the toolkit loads the system icon size.
wxBitmap DecodeLight(const wchar_t* name)
{
    const wxIcon icon(name, wxBITMAP_TYPE_ICO_RESOURCE, kSize, kSize);
    wxBitmap bitmap;
    if (icon.IsOk())
        bitmap.CopyFromIcon(icon);
    return bitmap;
}

wxBitmap DecodeGreen()
{
    return DecodeLight(L"TLgreen");
}

wxBitmap DecodeYellow()
{
    return DecodeLight(L"TLyellow");
}

wxBitmap DecodeRed()
{
    return DecodeLight(L"TLred");
}

wxBitmap DecodeOff()
{
    return DecodeLight(L"TLoff");
}

} // namespace

// Each light is decoded once and shared by every change of state and dialog.
wxBitmap LoadTrafficLight(LightState state)
{
    switch (state) {
    case LightState::Green:
        return CachedBitmap(wxS("TLgreen"), DecodeGreen);
    case LightState::Yellow:
        return CachedBitmap(wxS("TLyellow"), DecodeYellow);
    case LightState::Red:
        return CachedBitmap(wxS("TLred"), DecodeRed);
    case LightState::Off:
        break;
    }
    return CachedBitmap(wxS("TLoff"), DecodeOff);
}

wxStaticBitmap* CreateTrafficLight(wxWindow* parent, LightState state)
{
    return new wxStaticBitmap(parent, wxID_ANY, LoadTrafficLight(state), wxDefaultPosition, wxSize(kSize, kSize),
                              wxALIGN_CENTRE, wxS("staticBitmap"));
}

void SetTrafficLight(wxStaticBitmap* light, LightState state)
{
    light->SetBitmap(LoadTrafficLight(state));
}
