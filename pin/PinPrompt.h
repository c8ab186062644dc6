// What the PIN entry and signature PIN dialogs share: the login line, the
// failure and warning lines after failed attempts, the length rules, and the
// column in which these stand with the PIN field.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/string.h>

#include <cstdint>

// What the caller reports about earlier attempts. The counter form of the
// dialogs derives it from the try counters.
struct PinAttempts {
    bool noFailures;
    bool finalTry;
    bool firstPrompt;
    // Counter form only: the tries left, named in the repeated-failure warning.
    bool counted;
    uint32_t triesLeft;

    static PinAttempts FromFlags(bool noFailures, bool finalTry, bool firstPrompt);
    static PinAttempts FromCounters(uint32_t maxTries, uint32_t triesLeft, bool firstPrompt);

    // The failure and warning lines are shown.
    bool ShowsFailure() const { return finalTry || !noFailures; }
    wxString FailureText() const;
    wxString WarningText() const;
};

// Counts put into a translated format whose conversions are "%d" (TrFormat
// keeps them so): the counts are unsigned and are printed as such.
wxString FormatCount(wxString format, uint32_t count);
wxString FormatCount(wxString format, uint32_t first, uint32_t second);

// "To log in to "<label>"", the label without white space at its end.
wxString LoginText(wxString label);
wxString MinimumRuleText(uint32_t minLen);
wxString MaximumRuleText(uint32_t maxLen);

// A static text that shows the text as it stands ('&' is no mnemonic).
wxStaticText* NewStaticText(wxWindow* parent, const wxString& text);

// The failure and warning lines in bold red: the failure line's font, bold.
void MakeBoldRed(wxStaticText* failure, wxStaticText* warning);

// The controls of the prompt column, each created by the dialog; failure and
// warning are null when the dialog shows no failure lines.
struct PinPromptControls {
    wxStaticText* failure;
    wxStaticText* warning;
    wxStaticText* login;
    wxStaticText* prompt;
    wxWindow* field;
    wxStaticBitmap* minIcon;
    wxStaticText* minText;
    wxStaticBitmap* maxIcon;
    wxStaticText* maxText;
};

// A vertical box sizer: the failure lines, the login line, the entry row
// (prompt and field) and the column of the two rule rows.
wxBoxSizer* PromptColumn(const PinPromptControls& controls);

// A button with the toolkit's default name.
wxButton* NewButton(wxWindow* parent, wxWindowID id, const wxString& label);
// The confirming button (wxID_OK) of a PIN dialog: the default button, disabled
// until the dialog's rules hold.
wxButton* NewConfirmButton(wxWindow* parent, const wxString& label);

// The row of the dialog's two buttons, confirm and cancel.
wxBoxSizer* ButtonRow(wxWindow* confirm, wxWindow* cancel);

// The closing steps of a PIN dialog's construction: sized to its main sizer,
// laid out, centred, the focus on its first field; brought to the foreground
// when raise is set.
void FinishDialog(wxDialog* dialog, wxSizer* main, bool raise);
