#include "SecureTextControl.h"

#include "PinText.h"
#include "SecureMemory.h"

#include <imm.h>
#include <richedit.h>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

wxChar CSecureTextControl::s_maskChar = 0;
int CSecureTextControl::s_fieldWidth = 130;

namespace {

// Room the typed text gets at once, so that typing seldom needs new storage.
constexpr size_t kReservedChars = 64;

bool IsHighSurrogate(wxChar c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wxChar c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CSecureTextControl, wxTextCtrl)
    EVT_TEXT(wxID_ANY, CSecureTextControl::OnTextUpdated)
    EVT_MENU(wxID_CUT, CSecureTextControl::OnSuppress)
    EVT_MENU(wxID_COPY, CSecureTextControl::OnSuppress)
    EVT_MENU(wxID_PASTE, CSecureTextControl::OnSuppress)
    EVT_MENU(wxID_UNDO, CSecureTextControl::OnSuppress)
    EVT_MENU(wxID_REDO, CSecureTextControl::OnSuppress)
    EVT_MENU(wxID_CLEAR, CSecureTextControl::OnSuppress)
    EVT_MENU(wxID_SELECTALL, CSecureTextControl::OnSuppress)
    EVT_UPDATE_UI(wxID_CUT, CSecureTextControl::OnSuppress)
    EVT_UPDATE_UI(wxID_COPY, CSecureTextControl::OnSuppress)
    EVT_UPDATE_UI(wxID_PASTE, CSecureTextControl::OnSuppress)
    EVT_UPDATE_UI(wxID_UNDO, CSecureTextControl::OnSuppress)
    EVT_UPDATE_UI(wxID_REDO, CSecureTextControl::OnSuppress)
    EVT_UPDATE_UI(wxID_CLEAR, CSecureTextControl::OnSuppress)
    EVT_UPDATE_UI(wxID_SELECTALL, CSecureTextControl::OnSuppress)
    EVT_TEXT_CUT(wxID_ANY, CSecureTextControl::OnSuppress)
    EVT_TEXT_COPY(wxID_ANY, CSecureTextControl::OnSuppress)
    EVT_TEXT_PASTE(wxID_ANY, CSecureTextControl::OnSuppress)
    EVT_SET_FOCUS(CSecureTextControl::OnSetFocus)
    EVT_KILL_FOCUS(CSecureTextControl::OnKillFocus)
    EVT_CONTEXT_MENU(CSecureTextControl::OnSuppress)
    EVT_KEY_DOWN(CSecureTextControl::OnKeyDown)
    EVT_CHAR(CSecureTextControl::OnChar)
    EVT_MOUSE_EVENTS(CSecureTextControl::OnMouse)
wxEND_EVENT_TABLE()
// clang-format on

CSecureTextControl::CSecureTextControl(wxWindow* parent, wxWindowID id, uint32_t minLen, uint32_t maxLen,
                                       const wxSize& size, bool allowNonAscii, long style)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size,
                 style | wxBORDER_SIMPLE | wxTE_RICH2 | wxTE_PASSWORD | wxTE_RICH, wxDefaultValidator,
                 wxS("text")),
      m_minLen(minLen), m_maxLen(maxLen), m_allowNonAscii(allowNonAscii)
{
    m_value.reserve(kReservedChars);
    // The toolkit's own menu of a rich field (cut, copy, paste, ...) never opens.
    Unbind(wxEVT_CONTEXT_MENU, &wxTextCtrl::OnContextMenu, static_cast<wxTextCtrl*>(this));
    // Nothing to undo: the native text only ever held mask characters anyway.
    ::SendMessageW(GetHWND(), EM_SETUNDOLIMIT, 0, 0);
}

CSecureTextControl::~CSecureTextControl()
{
    // Destroyed while it has the focus: no focus loss will give the layout back.
    RestoreLayout();
    SecureWipe(m_value);
}

wxString CSecureTextControl::GetValue() const
{
    return m_value;
}

wxString CSecureTextControl::GetLineText(long lineNo) const
{
    return lineNo == 0 ? m_value : wxString();
}

void CSecureTextControl::SetValue(const wxString& value)
{
    if (&value != &m_value) {
        SecureWipe(m_value);
        ReplaceChars(0, 0, value);
    }
    m_pendingHigh = 0;
    ShowMask(CharCount(m_value));
}

void CSecureTextControl::Clear()
{
    SecureWipe(m_value);
    m_pendingHigh = 0;
    wxTextCtrl::Clear();
}

void CSecureTextControl::AppendText(const wxString& text)
{
    const size_t end = CharCount(m_value);
    ReplaceChars(end, end, text);
    SetValue(m_value);
    SetInsertionPointEnd();
}

wxChar CSecureTextControl::GetMaskChar()
{
    if (!s_maskChar) {
        OSVERSIONINFOW info = {};
        info.dwOSVersionInfoSize = sizeof info;
        s_maskChar = GetVersionExW(&info) && info.dwMajorVersion >= 5 ? wxChar(0x25CF) : wxChar('*');
    }
    return s_maskChar;
}

void CSecureTextControl::ComputeFieldWidth(wxWindow* window)
{
    wxClientDC dc(window);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    wxCoord width = 0;
    dc.GetTextExtent(wxString(GetMaskChar(), 18), &width, nullptr);
    s_fieldWidth = width;
}

int CSecureTextControl::GetFieldWidth()
{
    return s_fieldWidth;
}

bool CSecureTextControl::IsRejectedChar(wxChar c) const
{
    return c <= 31 || (c >= 127 && !m_allowNonAscii);
}

long CSecureTextControl::MaskLength() const
{
    return GetLastPosition();
}

void CSecureTextControl::SelectedRange(long* from, long* to) const
{
    GetSelection(from, to);
    const long length = MaskLength();
    *from = std::clamp(*from, 0L, length);
    *to = std::clamp(*to, *from, length);
}

void CSecureTextControl::ShowMask(size_t count)
{
    wxTextCtrl::SetValue(wxString(GetMaskChar(), count));
}

// Replaces the characters from..to-1 of the typed text. Storage that is too
// small is replaced by new storage here and overwritten, rather than left for
// the string to free as it is; what a shorter text leaves behind is overwritten.
void CSecureTextControl::ReplaceChars(size_t from, size_t to, const wxString& insert)
{
    const size_t begin = UnitIndex(m_value, from);
    const size_t end = std::max(begin, UnitIndex(m_value, to));
    const size_t oldLength = m_value.length();
    const size_t newLength = oldLength - (end - begin) + insert.length();
    if (newLength > m_value.capacity()) {
        wxString grown;
        grown.reserve(std::max(newLength, 2 * m_value.capacity()));
        grown.append(m_value, 0, begin);
        grown.append(insert);
        grown.append(m_value, end, wxString::npos);
        SecureWipe(m_value);
        m_value.swap(grown);
        return;
    }
    m_value.replace(begin, end - begin, insert);
    if (newLength < oldLength) {
        wxChar* storage = const_cast<wxChar*>(m_value.wx_str());
        SecureWipe(storage + newLength + 1, (oldLength - newLength) * sizeof(wxChar));
    }
}

// BACK and DELETE: the selection, else the character before or after the caret
// (toEdge: everything up to that end of the field, the field holding a single
// word), go from the typed text and from the mask alike.
void CSecureTextControl::DeleteAtCaret(bool backwards, bool toEdge)
{
    long from = 0, to = 0;
    SelectedRange(&from, &to);
    if (from == to) {
        if (backwards) {
            if (from == 0)
                return;
            from = toEdge ? 0 : from - 1;
        } else {
            if (to >= MaskLength())
                return;
            to = toEdge ? MaskLength() : to + 1;
        }
    }
    ReplaceChars(from, to, wxString());
    Remove(from, to);
    SetInsertionPoint(from);
    NotifyParent();
}

void CSecureTextControl::ResetAfterRejection()
{
    wxString copy = m_value;
    CWipeOnExit wipe(copy);
    Clear();
    SetValue(copy);
    SetInsertionPointEnd();
}

// The parent learns of every change of the typed text at once, also before
// the native control has caught up.
void CSecureTextControl::NotifyParent()
{
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent notice(wxEVT_TEXT, GetId());
        parent->GetEventHandler()->ProcessEvent(notice);
    }
}

void CSecureTextControl::RestoreLayout()
{
    if (m_layoutSwitched) {
        ActivateKeyboardLayout(m_savedLayout, KLF_RESET);
        m_layoutSwitched = false;
    }
}

// Whatever reached the native text by another way than this class (a paste or
// a drop carried out by the control, an input-method composition, an undo) is
// thrown away: the native text goes back to one mask character per typed one.
void CSecureTextControl::OnTextUpdated(wxCommandEvent& event)
{
    event.Skip();
    if (m_remasking)
        return;
    const long pos = GetInsertionPoint();
    const size_t count = CharCount(m_value);
    const wxString native = wxTextCtrl::GetValue();
    const bool masked = native.length() == count &&
                        std::all_of(native.begin(), native.end(), [](wxUniChar c) { return c == s_maskChar; });
    if (masked)
        return;
    m_remasking = true;
    wxTextCtrl::Clear();
    ShowMask(count);
    m_remasking = false;
    SetInsertionPoint(std::min<long>(pos, static_cast<long>(count)));
}

void CSecureTextControl::OnSuppress(wxCommandEvent&)
{
}

void CSecureTextControl::OnSuppress(wxUpdateUIEvent&)
{
}

void CSecureTextControl::OnSuppress(wxContextMenuEvent&)
{
}

void CSecureTextControl::OnSuppress(wxClipboardTextEvent&)
{
}

void CSecureTextControl::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    SetSelection(0, 0);
    SetInsertionPointEnd();
    RestoreLayout();

    if (GetSystemMetrics(SM_IMMENABLED) == 0 || !ImmIsIME(GetKeyboardLayout(0)))
        return;
    m_savedLayout = GetKeyboardLayout(0);
    const int count = GetKeyboardLayoutList(0, nullptr);
    if (count <= 0)
        return;
    std::vector<HKL> layouts(count);
    const int listed = GetKeyboardLayoutList(count, layouts.data());
    for (int i = 0; i < listed; ++i)
        if (!ImmIsIME(layouts[i])) {
            ActivateKeyboardLayout(layouts[i], KLF_RESET);
            m_layoutSwitched = true;
            return;
        }
}

void CSecureTextControl::OnKillFocus(wxFocusEvent& event)
{
    RestoreLayout();
    event.Skip();
}

// BACK and DELETE are carried out here when the key goes down, on the typed
// text and the mask together; the native control never acts on them.
void CSecureTextControl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool erase = key == WXK_BACK || key == WXK_DELETE || key == WXK_NUMPAD_DELETE;
    if (erase && IsEditable()) {
        DeleteAtCaret(key == WXK_BACK, event.ControlDown());
        return;
    }
    event.Skip();
}

void CSecureTextControl::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    switch (key) {
    case WXK_BACK:
    case WXK_DELETE:
        // Only a character message without its key (a key that went down was
        // handled by OnKeyDown): the same editing.
        if (IsEditable()) {
            DeleteAtCaret(key == WXK_BACK, false);
            return;
        }
        break;
    case WXK_RETURN:
        if (HasFlag(wxTE_PROCESS_ENTER)) {
            // The toolkit's own enter event would carry the typed text.
            wxCommandEvent enter(wxEVT_TEXT_ENTER, GetId());
            enter.SetEventObject(this);
            if (!HandleWindowEvent(enter))
                ClickDefaultButtonIfPossible();
            return;
        }
        event.Skip();
        return;
    case WXK_TAB:
    case WXK_ESCAPE:
    case WXK_HELP:
        event.Skip();
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_HOME:
    case WXK_END:
        // The keyboard never extends a selection.
        if (!event.ShiftDown())
            event.Skip();
        return;
    default:
        break;
    }

    const wxChar c = static_cast<wxChar>(event.GetUnicodeKey());
    const wxChar high = m_pendingHigh;
    m_pendingHigh = 0;
    if (IsRejectedChar(c) || (IsLowSurrogate(c) && !high)) {
        wxBell();
        ResetAfterRejection();
        return;
    }
    if (!IsEditable())
        return;
    if (IsHighSurrogate(c)) {
        // A character beyond the basic plane comes in two halves; it is typed
        // once the second half is there.
        m_pendingHigh = c;
        return;
    }
    wxString typed;
    if (IsLowSurrogate(c))
        typed << high;
    typed << c;

    long from = 0, to = 0;
    SelectedRange(&from, &to);
    ReplaceChars(from, to, wxString());
    size_t bytes = 0;
    if (m_maxLen != 0 && (!Utf8Length(m_value, &bytes) || bytes >= m_maxLen))
        wxBell();
    ReplaceChars(from, from, typed);
    SecureWipe(typed);
    WriteText(wxString(GetMaskChar()));
    NotifyParent();
}

void CSecureTextControl::OnMouse(wxMouseEvent& event)
{
    // The native control uses moves only to select while it holds the mouse
    // after a press; a move may come without the button's flag (the system sends
    // one when a window comes or goes under the pointer), so none passes.
    if (event.GetEventType() == wxEVT_MOTION || event.ButtonDClick())
        return;
    if (event.MiddleDown() || event.MiddleUp() || event.RightDown() || event.RightUp())
        return;
    if (event.Aux1Down() || event.Aux1Up() || event.Aux2Down() || event.Aux2Up())
        return;
    event.Skip();
}
