// UI automation of the library's dialogs: finding windows of this process,
// reading their controls, typing with key messages and clicking buttons.
// Every wait has a time-out that fails the test.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kvtest {

// How long a test waits for what it expects before it fails: generous, so that
// a loaded machine never fails a test that would pass (a wait that succeeds
// ends as soon as its condition holds).
constexpr int kWaitMs = 30000;

// Polls until the condition holds; false (and a test failure naming what) when
// it does not within the time.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds, const char* what);

// Visible top-level windows of this process.
std::vector<HWND> TopWindows();
// The top-level windows of a thread, visible or not.
std::vector<HWND> ThreadWindows(DWORD thread);
// Waits for a visible top-level window of this process with this title.
HWND WaitForWindow(const std::wstring& title, int milliseconds = kWaitMs);
// Waits until no visible top-level window with this title is left.
bool WaitForWindowGone(const std::wstring& title, int milliseconds = kWaitMs);
// Waits until the window handle is no longer a window.
bool WaitForDestroyed(HWND window, int milliseconds = kWaitMs);

std::wstring Text(HWND window);
std::wstring ClassName(HWND window);
// All descendants, in creation (z) order.
std::vector<HWND> Children(HWND window);
std::vector<HWND> ChildrenOfClass(HWND window, const std::wstring& className);
// Texts of the static texts of a window, in order.
std::vector<std::wstring> StaticTexts(HWND window);
HWND FindChildByText(HWND window, const std::wstring& text);
HWND Control(HWND dialog, int id);

bool IsEnabled(HWND window);
bool IsDefaultButton(HWND button);

// Clicks a button (BM_CLICK) without blocking on the dialog's reaction.
void Click(HWND button);
// Asks the window to close as the close box does (WM_CLOSE / SC_CLOSE).
void CloseBox(HWND window);

// Real key messages: key down, the character, key up, as the keyboard delivers
// them to the focused control; for characters without a key the packet key.
void TypeText(HWND control, const std::wstring& text);
// A key without a character of its own (VK_BACK, VK_DELETE, VK_RETURN, ...);
// the message loop's translation makes the characters of BACK, RETURN, ESCAPE.
// Shift and Ctrl are held in the keyboard state of the window's thread while
// its key messages are handled (that thread's input is attached to the
// caller's for the while), so no real input is needed and no other window
// can receive the key.
void PressKey(HWND target, UINT virtualKey, bool shift = false, bool ctrl = false);
// A key pressed on the real keyboard (SendInput) while the window's top-level
// window is in the foreground: what goes through the thread's keyboard hook,
// as the toolkit's dialog keys (Escape) do. Needs LOCKS input.
void PressRealKey(HWND window, UINT virtualKey);
// Posted key messages are handled in order: waits until the thread of the window
// has handled everything posted to it before this call.
void Settle(HWND window);

// How often the window has gained the focus (WM_SETFOCUS) since this was first
// asked for a window of its thread. Windows of other processes on the same
// desktop take the activation and give it back at any time; a test can see
// from this whether that happened while it ran.
unsigned FocusGains(HWND window);

// Mask characters in a PIN field (its native text).
std::wstring NativeText(HWND control);
// The selection of an edit control, in characters: from == to is the caret.
struct TextSelection {
    long from;
    long to;
};
TextSelection Selection(HWND control);

// Posts a mouse message (WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, ...) at a point of
// the window's client area, as the mouse would deliver it; then settles.
void PostMouse(HWND window, UINT message, int x, int y);

// Static controls that show a bitmap or an icon, in creation order.
std::vector<HWND> StaticPictures(HWND window);
// The colour at the centre of the bitmap or icon of a static picture control,
// read from the picture itself (not the screen); CLR_INVALID where it is
// transparent or there is none.
COLORREF PictureCentreColour(HWND picture);
// The colour at a point of the bitmap or icon of a static picture control.
COLORREF PictureColourAt(HWND picture, int x, int y);

// The clipboard's Unicode text (empty when it has none), and setting it.
std::wstring ClipboardText();
bool SetClipboardText(const std::wstring& text);

// The image a static picture control holds (its bitmap, or its icon's colour
// bitmap) as width, height and 32-bit pixels, read from the image itself and
// not from the screen; for telling pictures apart. Empty when it holds none.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
    bool operator==(const Picture& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
    bool operator!=(const Picture& other) const { return !(*this == other); }
};
Picture PictureOf(HWND picture);

// The control that has the keyboard focus on the window's thread.
HWND FocusOf(HWND window);

// The name of a window station or desktop; empty when it cannot be read.
std::wstring ObjectName(HANDLE object);

// Writes a screenshot of the whole screen into the artefact folder (when the
// environment names one) under the given name.
void Screenshot(const std::string& name);

} // namespace kvtest
