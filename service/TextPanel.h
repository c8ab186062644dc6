// A long text shown as a column of static texts, one per line, so that it fits
// a dialog of fixed width without the toolkit's own wrapping. A line ends at a
// newline and, once it holds at least the wrap length in characters, at the
// next blank; the character that ends a line is dropped and words are never
// cut. The lines show the text as it stands: an '&' is no mnemonic.
#pragma once

#include <wx/font.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <cstdint>

class CTextPanel : public wxPanel {
public:
    // wrapLength counts the string's characters (UTF-16 units). pointSize 0
    // keeps the default size. style 0 gives a plain, borderless panel; any
    // other style is the panel's own (with tab traversal) and frames the lines
    // with a small margin, unless it holds wxBORDER_NONE.
    CTextPanel(wxWindow* parent, wxString text, uint32_t wrapLength, wxFontWeight weight, int pointSize,
               long style);
    ~CTextPanel() override;
};
