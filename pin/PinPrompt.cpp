/*
 * Builds the translated wording and the toolkit controls that PIN dialogs have in common. A
 * PinAttempts from either factory settles whether the failure lines appear and how the warning
 * reads. The dialog creates its controls first, PromptColumn and ButtonRow then arrange them in
 * sizers, and FinishDialog has to come last because it takes the window size from the finished
 * main sizer.
 */
#include "PinPrompt.h"

#include "Translate.h"

#include <wx/control.h>
#include <wx/font.h>

#include <utility>

PinAttempts PinAttempts::FromFlags(bool noFailures, bool finalTry, bool firstPrompt)
{
    // This form knows no count: with counted false, WarningText never reads the 0.
    return {noFailures, finalTry, firstPrompt, false, 0};
}

PinAttempts PinAttempts::FromCounters(uint32_t maxTries, uint32_t triesLeft, bool firstPrompt)
{
    // With maxTries 3, a triesLeft of 3 means no failure and 1 means the final try. When both are
    // 1, both flags are set, and ShowsFailure still holds because finalTry alone is enough.
    return {triesLeft == maxTries, triesLeft == 1, firstPrompt, true, triesLeft};
}

wxString PinAttempts::FailureText() const
{
    return firstPrompt ? Tr("The PIN has previously been entered incorrectly") : Tr("PIN incorrect");
}

wxString PinAttempts::WarningText() const
{
    // Tested before counted, so an attempt from FromCounters with one try left gets this text and
    // not the count line.
    if (finalTry)
        return Tr("WARNING: You have only 1 attempt left!");
    wxString text = Tr("WARNING: Repeated login failures may lock the token!");
    if (counted)
        text += FormatCount(TrFormat("\nYou have %d tries remaining"), triesLeft);
    return text;
}

wxString FormatCount(wxString format, uint32_t count)
{
    // Under %d a count of 4294967295 would print as -1.
    format.Replace(wxS("%d"), wxS("%u"));
    return wxString::Format(format, count);
}

wxString FormatCount(wxString format, uint32_t first, uint32_t second)
{
    // Replace changes each occurrence, so both conversions are covered.
    format.Replace(wxS("%d"), wxS("%u"));
    return wxString::Format(format, first, second);
}

wxString LoginText(wxString label)
{
    label.Trim(true);
    return wxString::Format(TrFormat("To log in to \"%s\""), label);
}

wxString MinimumRuleText(uint32_t minLen)
{
    return FormatCount(TrFormat("Minimum PIN length %d bytes"), minLen);
}

wxString MaximumRuleText(uint32_t maxLen)
{
    return FormatCount(TrFormat("Maximum PIN length %d bytes"), maxLen);
}

wxStaticText* NewStaticText(wxWindow* parent, const wxString& text)
{
    // EscapeMnemonics doubles each ampersand: "R&D" goes in as "R&&D" and is displayed as "R&D".
    return new wxStaticText(parent, wxID_ANY, wxControl::EscapeMnemonics(text), wxDefaultPosition, wxDefaultSize, 0,
                            wxS("staticText"));
}

void MakeBoldRed(wxStaticText* failure, wxStaticText* warning)
{
    // Both pointers are dereferenced, so call this only when the failure lines exist.
    const wxFont bold = failure->GetFont().Bold();
    for (wxStaticText* text : {failure, warning}) {
        text->SetFont(bold);
        text->SetForegroundColour(wxColour(255, 0, 0));
    }
}

wxBoxSizer* PromptColumn(const PinPromptControls& controls)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Only failure is tested; warning must be set whenever it is.
    if (controls.failure) {
        column->Add(controls.failure, 0, wxLEFT | wxRIGHT | wxTOP, 5);
        column->Add(controls.warning, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    }
    column->Add(controls.login, 0, wxALL, 5);
    auto* entry = new wxBoxSizer(wxHORIZONTAL);
    entry->Add(controls.prompt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    entry->Add(controls.field, 0, wxALL, 5);
    column->Add(entry, 0, wxEXPAND, 0);
    auto* rules = new wxBoxSizer(wxVERTICAL);
    const std::pair<wxStaticBitmap*, wxStaticText*> rows[] = {{controls.minIcon, controls.minText},
                                                              {controls.maxIcon, controls.maxText}};
    for (const auto& row : rows) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(row.first, 0, wxALIGN_CENTRE, 0);
        line->Add(row.second, 1, wxLEFT, 5);
        rules->Add(line, 0, wxLEFT | wxRIGHT, 5);
    }
    column->Add(rules, 0, wxTOP | wxBOTTOM, 5);
    return column;
}

wxButton* NewButton(wxWindow* parent, wxWindowID id, const wxString& label)
{
    return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
}

wxButton* NewConfirmButton(wxWindow* parent, const wxString& label)
{
    wxButton* button = NewButton(parent, wxID_OK, label);
    button->SetDefault();
    button->Disable();
    return button;
}

wxBoxSizer* ButtonRow(wxWindow* confirm, wxWindow* cancel)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(confirm, 0, wxALL | wxALIGN_CENTRE, 5);
    row->Add(cancel, 0, wxALL | wxALIGN_CENTRE, 5);
    return row;
}

void FinishDialog(wxDialog* dialog, wxSizer* main, bool raise)
{
    main->SetSizeHints(dialog);
    dialog->SetSizerAndFit(main);
    dialog->SetAutoLayout(true);
    dialog->Layout();
    // Centred after fitting, since the position depends on the final size.
    dialog->Centre(wxBOTH);
    dialog->SetFocus();
    if (raise)
        dialog->Raise();
}
