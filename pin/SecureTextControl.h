// The single-line PIN field of every PIN dialog. The native control only ever
// holds mask characters, one per typed character; the typed text lives in the
// object alone. The field does its editing itself, throws away whatever reaches
// the native text by other ways, refuses the clipboard, undo, the context menu
// and most mouse actions, keeps the keyboard away from an input method while it
// has the focus, and tells its parent at once when its text changed.
#pragma once

#include <windows.h>

#include <wx/textctrl.h>

#include <cstdint>

class CSecureTextControl : public wxTextCtrl {
public:
    // style: wxTE_PROCESS_ENTER or 0; the field adds its own style bits.
    // minLen is kept for the dialogs; maxLen (UTF-8 bytes, 0: none) only makes
    // the field sound the bell when typing goes on at or beyond it.
    CSecureTextControl(wxWindow* parent, wxWindowID id, uint32_t minLen, uint32_t maxLen, const wxSize& size,
                       bool allowNonAscii, long style);
    ~CSecureTextControl() override;

    // The typed text. Every copy handed out holds PIN characters: overwrite it
    // with SecureWipe when done.
    wxString GetValue() const override;
    // Line 0 is the typed text, every other line is empty.
    wxString GetLineText(long lineNo) const override;
    void SetValue(const wxString& value) override;
    void Clear() override;
    void AppendText(const wxString& text) override;

    static wxChar GetMaskChar();
    // Measures the width of PIN fields (18 mask characters in the default GUI
    // font) on a window; GetFieldWidth returns the last width measured, 130
    // before the first measurement.
    static void ComputeFieldWidth(wxWindow* window);
    static int GetFieldWidth();

private:
    bool IsRejectedChar(wxChar c) const;
    // Characters shown, and the range of characters selected, in the native text.
    long MaskLength() const;
    void SelectedRange(long* from, long* to) const;
    // Sets the native text to one mask character per typed character.
    void ShowMask(size_t count);
    void ReplaceChars(size_t from, size_t to, const wxString& insert);
    void DeleteAtCaret(bool backwards, bool toEdge);
    void ResetAfterRejection();
    void NotifyParent();
    void RestoreLayout();

    void OnTextUpdated(wxCommandEvent& event);
    void OnSuppress(wxCommandEvent& event);
    void OnSuppress(wxUpdateUIEvent& event);
    void OnSuppress(wxContextMenuEvent& event);
    void OnSuppress(wxClipboardTextEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxString m_value;
    uint32_t m_minLen;
    uint32_t m_maxLen;
    bool m_allowNonAscii;
    HKL m_savedLayout = nullptr;
    bool m_layoutSwitched = false;
    // The first half of a surrogate pair, waiting for its second half.
    wxChar m_pendingHigh = 0;
    bool m_remasking = false;

    static wxChar s_maskChar;
    static int s_fieldWidth;

    wxDECLARE_EVENT_TABLE();
};
