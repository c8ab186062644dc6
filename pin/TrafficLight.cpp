#include "TrafficLight.h"

namespace {

constexpr int kSize = 32;

const wchar_t* ResourceName(LightState state)
{
    switch (state) {
    case LightState::Green:
        return L"TLgreen";
    case LightState::Yellow:
        return L"TLyellow";
    case LightState::Red:
        return L"TLred";
    case LightState::Off:
        break;
    }
    return L"TLoff";
}

} // namespace

wxIcon LoadTrafficLight(LightState state)
{
    // The size is named: without it the toolkit loads the system icon size.
    return wxIcon(ResourceName(state), wxBITMAP_TYPE_ICO_RESOURCE, kSize, kSize);
}

wxStaticBitmap* CreateTrafficLight(wxWindow* parent, LightState state)
{
    return new wxStaticBitmap(parent, wxID_ANY, LoadTrafficLight(state), wxDefaultPosition, wxSize(kSize, kSize),
                              wxALIGN_CENTRE, wxS("staticBitmap"));
}

void SetTrafficLight(wxStaticBitmap* light, LightState state)
{
    light->SetIcon(LoadTrafficLight(state));
}
