#include "KeyGenProgressDialog.h"

#include "DialogFinish.h"
#include "ImageCache.h"
#include "ParentWindow.h"
#include "Translate.h"

#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(CKeyGenProgressDialog, wxDialog)
    EVT_TIMER(wxID_ANY, CKeyGenProgressDialog::OnTimer)
wxEND_EVENT_TABLE()

namespace {

constexpr int kTickMs = 500;
constexpr int kIconSize = 32;

// The size is named: without it the toolkit loads the system icon size.
wxBitmap DecodeKeyIcon(const wxString& name)
{
    const wxIcon icon(name, wxBITMAP_TYPE_ICO_RESOURCE, kIconSize, kIconSize);
    wxBitmap bitmap;
    if (icon.IsOk())
        bitmap.CopyFromIcon(icon);
    return bitmap;
}

wxBitmap DecodeGreen()
{
    return DecodeKeyIcon(wxS("keygreen"));
}

wxBitmap DecodeRed()
{
    return DecodeKeyIcon(wxS("keyred"));
}

wxBitmap DecodeBoth()
{
    return DecodeKeyIcon(wxS("keyboth"));
}

// Each icon is decoded once and shared by every tick and notice.
wxBitmap GreenKey()
{
    return CachedBitmap(wxS("keygreen"), DecodeGreen);
}

wxBitmap RedKey()
{
    return CachedBitmap(wxS("keyred"), DecodeRed);
}

wxBitmap BothKeys()
{
    return CachedBitmap(wxS("keyboth"), DecodeBoth);
}

} // namespace

CKeyGenProgressDialog::CKeyGenProgressDialog(wxWindow* parent)
    : wxDialog(nullptr, wxID_ANY, Tr("Generating key-pair"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSTAY_ON_TOP | wxDIALOG_NO_PARENT, wxS("dialog"))
{
    OwnByCallersWindow(this, parent);

    m_icon = new wxStaticBitmap(this, wxID_ANY, GreenKey(), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("staticBitmap"));
    m_text = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(Tr("Generating key-pair, please wait...")),
                              wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_icon, 0, wxALL | wxALIGN_CENTRE, 25);
    sizer->Add(m_text, 0, wxALL | wxALIGN_CENTRE, 25);

    FinishDialog(this, sizer, true);

    m_timer.SetOwner(this);
    m_timer.Start(kTickMs, wxTIMER_CONTINUOUS);
}

CKeyGenProgressDialog::~CKeyGenProgressDialog()
{
    m_timer.Stop();
}

// Green for the first half second, then a cycle of two seconds: red for half a
// second, both for a second, green for half a second.
void CKeyGenProgressDialog::OnTimer(wxTimerEvent&)
{
    switch (m_phase) {
    case 0:
        m_icon->SetBitmap(RedKey());
        break;
    case 1:
        m_icon->SetBitmap(BothKeys());
        break;
    case 3:
        m_icon->SetBitmap(GreenKey());
        break;
    default:
        break;
    }
    m_phase = (m_phase + 1) % 4;
}
