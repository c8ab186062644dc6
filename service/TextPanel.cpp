#include "TextPanel.h"

#include <wx/control.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <vector>

namespace {

long PanelStyle(long style)
{
    return style == 0 ? wxTAB_TRAVERSAL | wxBORDER_NONE : style | wxTAB_TRAVERSAL;
}

bool IsFramed(long style)
{
    return style != 0 && (style & wxBORDER_NONE) != wxBORDER_NONE;
}

// Cuts the lines off the front of the text. The length test comes first, so
// that only a blank ends a line for length, and a blank met before the line
// is long enough stays in it; no other character is treated specially.
std::vector<wxString> CutLines(const wxString& text, uint32_t wrapLength)
{
    std::vector<wxString> lines;
    size_t i = 0;
    while (i < text.length()) {
        wxString line;
        for (;;) {
            const wxChar c = text[i];
            if (line.length() >= wrapLength && c == wxS(' ')) {
                ++i;
                break;
            }
            if (c == wxS('\n')) {
                ++i;
                break;
            }
            line += c;
            if (++i == text.length())
                break;
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

CTextPanel::CTextPanel(wxWindow* parent, wxString text, uint32_t wrapLength, wxFontWeight weight, int pointSize,
                       long style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, PanelStyle(style), wxS("panel"))
{
    const bool framed = IsFramed(style);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    for (const wxString& line : CutLines(text, wrapLength)) {
        auto* label = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(line), wxDefaultPosition,
                                       wxDefaultSize, 0, wxS("staticText"));
        wxFont font = label->GetFont();
        font.SetWeight(weight);
        if (pointSize != 0)
            font.SetPointSize(pointSize);
        label->SetFont(font);
        if (framed)
            inner->Add(label, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
        else
            inner->Add(label, 0, wxEXPAND, 0);
    }
    if (framed)
        outer->Add(inner, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
    else
        outer->Add(inner, 0, wxEXPAND | wxALL, 0);
    outer->SetSizeHints(this);
    SetSizerAndFit(outer);
    SetAutoLayout(true);
    Layout();
}

CTextPanel::~CTextPanel() = default;
