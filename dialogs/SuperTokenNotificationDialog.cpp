/*
 * Builds the token notice and counts scans in it. The constructor cuts heading and message into
 * lines, gives each line its own text control in a column beside the picture, and adds the counter
 * column on request. UpdateScanCount then raises the count, puts it in the title and, where the
 * counter label exists, rewrites the label and fits the window to it.
 */
#include "SuperTokenNotificationDialog.h"

#include "BioTokenPicture.h"
#include "DialogFinish.h"
#include "HandWrap.h"
#include "ImageCache.h"
#include "Translate.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

constexpr size_t kHeadingLine = 50;
constexpr size_t kMessageLine = 70;

// The PNG handler must be registered with wxImage before the first call; without it, or if the
// data does not decode, the result is an empty bitmap.
wxBitmap DecodeTokenPicture()
{
    wxMemoryInputStream stream(g_bioTokenPicture, static_cast<size_t>(g_bioTokenPictureSize));
    const wxImage image(stream, wxBITMAP_TYPE_PNG, -1);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// Decoded once and shared by every notice.
wxBitmap TokenPicture()
{
    return CachedBitmap(wxS("biotoken"), DecodeTokenPicture);
}

wxStaticText* TextLine(wxWindow* parent, const wxString& line, long style)
{
    // Escaping doubles each '&', which the control would otherwise take as a mnemonic mark, so "A
    // & B" shows as written.
    return new wxStaticText(parent, wxID_ANY, wxControl::EscapeMnemonics(line), wxDefaultPosition, wxDefaultSize,
                            style, wxS("staticText"));
}

} // namespace

CSuperTokenNotificationDialog::CSuperTokenNotificationDialog(wxWindow* parent, wxString heading, wxString message,
                                                             bool showScanCounter)
    : wxDialog(parent, wxID_ANY, wxS("Lumetra Bio Token"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSTAY_ON_TOP | wxDIALOG_NO_PARENT, wxS("dialog")),
      m_showScanCounter(showScanCounter)
{
    auto* picture = new wxStaticBitmap(this, wxID_ANY, TokenPicture(), wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("staticBitmap"));

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);

    // wxEXPAND with no border gives the heading lines the same width and no gap, so their yellow
    // backgrounds join into one band.
    for (const wxString& line : CutIntoLines(heading, kHeadingLine)) {
        wxStaticText* text = TextLine(this, line, wxALIGN_CENTRE);
        wxFont font = text->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
        font.SetPointSize(12);
        text->SetFont(font);
        text->SetBackgroundColour(wxColour(255, 255, 0));
        column->Add(text, 0, wxEXPAND | wxALL, 0);
    }
    // An empty line keeps the message apart from the heading.
    column->Add(TextLine(this, wxString(), 0), 0, wxALL, 0);
    for (const wxString& line : CutIntoLines(message, kMessageLine))
        column->Add(TextLine(this, line, 0), 0, wxALL, 0);

    outer->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    outer->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    if (m_showScanCounter) {
        wxStaticText* caption = TextLine(this, Tr("Scan number:"), wxALIGN_CENTRE);
        auto* counter = new wxBoxSizer(wxVERTICAL);
        counter->Add(caption, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 5);
        // The label reads 1 while m_scanCount is still 0, so the first UpdateScanCount leaves it
        // at 1 and the second turns it to 2.
        m_scanLabel = TextLine(this, wxS("1"), 0);
        wxFont font = m_scanLabel->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
        font.SetPointSize(64);
        m_scanLabel->SetFont(font);
        counter->Add(m_scanLabel, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 5);
        outer->Add(counter, 0, wxALIGN_CENTER | wxALL, 0);
    }

    FinishDialog(this, outer, true);
}

CSuperTokenNotificationDialog::~CSuperTokenNotificationDialog() = default;

void CSuperTokenNotificationDialog::UpdateScanCount()
{
    ++m_scanCount;
    SetTitle(wxString::Format(TrFormat("Lumetra Bio Token - enrolling finger (scan %d)"), m_scanCount));
    // The label is null when no counter was asked for; then only the title changes.
    if (!m_scanLabel)
        return;
    m_scanLabel->SetLabel(wxString::Format(wxS("%d"), m_scanCount));
    // A count with more digits is wider: the notice grows around it where it
    // stands.
    GetSizer()->SetSizeHints(this);
    Fit();
    Layout();
}
