/*
 * Drives and inspects windows of the test's own process from the test's thread: it finds them by
 * polling, reads their texts, selections and pictures, and feeds them keys and mouse messages.
 * Typing, key and mouse helpers put their input in the target thread's queue and then call Settle,
 * which sends a marker down the same queue and waits until a hook on that thread sees it taken.
 * Click and CloseBox only post, so their callers wait for the effect with one of the WaitFor
 * functions. The marker hooks and the focus hooks are kept per thread, each map under its own
 * mutex, because the hook procedures run on the GUI threads.
 */
#include "Ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace kvtest {

// Calls the condition again and again on the caller's thread, so it must bear being repeated. The
// failure it adds does not end the test: the caller goes on with false.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds, const char* what)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Tested before the deadline is, so even a time of 0 gets one try, and a condition that
        // came true during the last sleep still counts.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "timed out after " << milliseconds << " ms waiting for " << what;
            return false;
        }
        Sleep(10);
    }
}

std::vector<HWND> TopWindows()
{
    std::vector<HWND> windows;
    // The callback has to be a plain function pointer and can capture nothing, so the vector
    // travels through the LPARAM.
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            // FALSE would end the enumeration at this window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Unlike TopWindows this filters nothing, so hidden helper windows of the thread are in the list
// too.
std::vector<HWND> ThreadWindows(DWORD thread)
{
    std::vector<HWND> windows;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

namespace {

// The title as the window manager keeps it: no message is sent, so a window
// whose thread answers none (a caller waiting in an export) costs no time-out.
std::wstring Title(HWND window)
{
    wchar_t buffer[1024] = {};
    // At most 1023 characters fit; a longer title comes back cut and so matches no full title. A
    // failure gives 0 and with it an empty string.
    const int length = InternalGetWindowText(window, buffer, 1024);
    return std::wstring(buffer, length > 0 ? length : 0);
}

// The match is exact, case included; of several windows with the same title the first one
// enumerated is returned.
HWND FindTopWindow(const std::wstring& title)
{
    for (HWND window : TopWindows())
        if (Title(window) == title)
            return window;
    return nullptr;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

HWND WaitForWindow(const std::wstring& title, int milliseconds)
{
    HWND found = nullptr;
    const std::string what = "a window titled \"" + Narrow(title) + "\"";
    // Each poll overwrites found, so after a time-out it holds the null of the last lookup.
    WaitUntil([&] { return (found = FindTopWindow(title)) != nullptr; }, milliseconds, what.c_str());
    return found;
}

// A window that is merely hidden counts as gone, and so does one that has not appeared yet: wait
// for it to show before waiting for it to go.
bool WaitForWindowGone(const std::wstring& title, int milliseconds)
{
    const std::string what = "the window \"" + Narrow(title) + "\" to go";
    return WaitUntil([&] { return FindTopWindow(title) == nullptr; }, milliseconds, what.c_str());
}

bool WaitForDestroyed(HWND window, int milliseconds)
{
    // Looks at the handle and not at visibility, so a hidden window keeps this waiting.
    return WaitUntil([&] { return !IsWindow(window); }, milliseconds, "a window to be destroyed");
}

std::wstring Text(HWND window)
{
    wchar_t buffer[4096] = {};
    // The message's result, the number of characters copied without the terminator: 4095 at most.
    // A time-out returns an empty string, which a caller cannot tell from a window without text.
    DWORD_PTR length = 0;
    // WM_GETTEXT through a time-out: a hung GUI thread must not hang the test.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                             &length))
        return std::wstring();
    return std::wstring(buffer, length);
}

std::wstring ClassName(HWND window)
{
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return buffer;
}

std::vector<HWND> Children(HWND window)
{
    std::vector<HWND> children;
    // EnumChildWindows goes down into the children of children by itself, so no recursion is
    // needed here.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

std::vector<HWND> ChildrenOfClass(HWND window, const std::wstring& className)
{
    std::vector<HWND> found;
    // Window class names ignore case in Windows, hence the comparison that does too: "STATIC"
    // matches "Static".
    for (HWND child : Children(window))
        if (lstrcmpiW(ClassName(child).c_str(), className.c_str()) == 0)
            found.push_back(child);
    return found;
}

std::vector<std::wstring> StaticTexts(HWND window)
{
    std::vector<std::wstring> texts;
    for (HWND child : ChildrenOfClass(window, L"Static")) {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        // The type is a number in the low bits and not a set of flags, so it is compared whole:
        // SS_RIGHT is 2 and SS_ICON is 3, which share a bit.
        const LONG kind = style & SS_TYPEMASK;
        if (kind == SS_BITMAP || kind == SS_ICON || kind == SS_OWNERDRAW || kind == SS_ETCHEDHORZ ||
            kind == SS_ETCHEDVERT || kind == SS_GRAYRECT || kind == SS_BLACKRECT || kind == SS_WHITERECT)
            continue;
        texts.push_back(Text(child));
    }
    return texts;
}

// Compares the raw window text, so a label's '&' for its access key has to be in the text searched
// for.
HWND FindChildByText(HWND window, const std::wstring& text)
{
    for (HWND child : Children(window))
        if (Text(child) == text)
            return child;
    return nullptr;
}

HWND Control(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

bool IsEnabled(HWND window)
{
    return IsWindowEnabled(window) != FALSE;
}

bool IsDefaultButton(HWND button)
{
    // The low four bits of a button's style hold its type as a number; the bits above them are
    // separate flags and must be masked off before comparing.
    return (GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

void Click(HWND button)
{
    PostMessageW(button, BM_CLICK, 0, 0);
}

void CloseBox(HWND window)
{
    // Goes in as the system command, so the window's own WM_SYSCOMMAND handling runs before the
    // default handling turns it into WM_CLOSE.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

namespace {

// Builds the lParam of a key message: repeat count 1 in the low word, the scan code from bit 16,
// and for a release bits 30 (was down) and 31 (going up). With scan code 0x1C a press is
// 0x001C0001 and its release 0xC01C0001.
LPARAM KeyData(UINT virtualKey, bool up)
{
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | (static_cast<LPARAM>(scan) << 16);
    if (up)
        data |= (1u << 30) | (1u << 31);
    return data;
}

} // namespace

// Under Wine the first key message that a window takes from its queue does not
// act as a key: a press and release of Shift, which changes nothing, goes first.
static void PrimeKeys(HWND control)
{
    static std::mutex lock;
    static std::set<HWND> primed;
    {
        std::lock_guard<std::mutex> guard(lock);
        // insert reports false for a control already in the set, so the Shift pair goes out once
        // per handle. The lock covers only the set and is released before posting.
        if (!primed.insert(control).second)
            return;
    }
    PostMessageW(control, WM_KEYDOWN, VK_SHIFT, KeyData(VK_SHIFT, false));
    PostMessageW(control, WM_KEYUP, VK_SHIFT, KeyData(VK_SHIFT, true));
}

void TypeText(HWND control, const std::wstring& text)
{
    PrimeKeys(control);
    for (wchar_t c : text) {
        // A packet key carries its character in the high word: 'A' (0x41) over VK_PACKET (0xE7)
        // gives 0x004100E7. The WM_CHAR is posted outright, so the text does not depend on the
        // keyboard layout. A character beyond 16 bits goes as two units, each with its own three
        // messages.
        const WPARAM packet = VK_PACKET | (static_cast<WPARAM>(c) << 16);
        PostMessageW(control, WM_KEYDOWN, packet, 1);
        PostMessageW(control, WM_CHAR, c, 1);
        PostMessageW(control, WM_KEYUP, packet, 1 | (1u << 30) | (1u << 31));
    }
    Settle(control);
}

void PressKey(HWND control, UINT virtualKey, bool shift, bool ctrl)
{
    PrimeKeys(control);
    const DWORD thread = GetWindowThreadProcessId(control, nullptr);
    // Posted key messages leave the keyboard state alone, yet handlers ask that state for Shift
    // and Ctrl. It belongs to the thread's input, so it can be set from here only while the two
    // threads are attached; a plain key needs none of this.
    const bool attached = (shift || ctrl) && AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    BYTE saved[256] = {};
    if (attached) {
        // Attached, both threads share one keyboard state.
        GetKeyboardState(saved);
        // Changes go into a copy, so that saved stays as it was for restoring.
        BYTE held[256];
        std::memcpy(held, saved, sizeof held);
        // 0x80 is the "down" bit. The general and the left-hand key are both set, since code may
        // ask for either.
        if (ctrl)
            held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
        if (shift)
            held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
        SetKeyboardState(held);
    } else if (shift || ctrl) {
        ADD_FAILURE() << "could not attach to the input of the window's thread";
    }
    PostMessageW(control, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
    PostMessageW(control, WM_KEYUP, virtualKey, KeyData(virtualKey, true));
    // Must come before the state is restored: the handler reads Shift and Ctrl when it takes the
    // key, not when the key is posted.
    Settle(control);
    if (attached) {
        // Restored while still attached; after detaching, the call would reach only the caller's
        // own state.
        SetKeyboardState(saved);
        AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    }
}

void PressRealKey(HWND window, UINT virtualKey)
{
    // Only a top-level window can be in the foreground, so a control is first traced up to its
    // root.
    HWND root = GetAncestor(window, GA_ROOT);
    SetForegroundWindow(root);
    // Windows may refuse the change of foreground. The key is then not sent at all, because it
    // would land in whichever window is in front.
    if (!WaitUntil([&] { return GetForegroundWindow() == root; }, 2000, "the window to come to the foreground"))
        return;
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(virtualKey);
    }
    // Both entries name the same key; this flag makes the second its release. One SendInput call
    // keeps the pair together, with no other input between them.
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    // Input is taken after posted messages: give it time before settling.
    Sleep(100);
    Settle(window);
}

namespace {

// A message hook on the window's thread sees every message it takes from its
// queue; a marker posted behind the keys shows when they have been handled.
constexpr UINT kMarker = WM_APP + 0x3A5;
// Resets itself when a wait succeeds, so each signal is used once. All GUI threads share it, so
// calls of Settle have to run one at a time.
HANDLE g_markerSeen = CreateEventW(nullptr, FALSE, FALSE, nullptr);
std::mutex g_hookLock;
std::map<DWORD, HHOOK> g_hooks;

LRESULT CALLBACK MarkerHook(int code, WPARAM removal, LPARAM data)
{
    auto* msg = reinterpret_cast<MSG*>(data);
    // A loop that peeks without removing shows the hook the same message again later; only the
    // removal counts. By then the loop has taken everything posted ahead of the marker.
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == kMarker) {
        // The window procedure gets a message that does nothing instead of the private marker.
        msg->message = WM_NULL;
        SetEvent(g_markerSeen);
    }
    return CallNextHookEx(nullptr, code, removal, data);
}

} // namespace

void Settle(HWND window)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    // No thread means that the handle is no longer a window, so there is nothing to wait for.
    if (!thread)
        return;
    {
        std::lock_guard<std::mutex> guard(g_hookLock);
        // The hook has to be in place before the marker is posted, or the marker would pass
        // unseen. One hook per thread is enough and stays for later calls.
        if (!g_hooks.count(thread))
            g_hooks[thread] = SetWindowsHookExW(WH_GETMESSAGE, MarkerHook, nullptr, thread);
    }
    // Twice: characters that translating a key makes are queued behind the first marker.
    for (int round = 0; round < 2; ++round) {
        // Clears a signal left by an earlier call that gave up before its marker was taken.
        ResetEvent(g_markerSeen);
        // A window that goes (a dialog that a key ended) takes its messages,
        // the marker too, with it: it is settled then.
        if (!PostMessageW(window, kMarker, 0, 0))
            return;
        int waited = 0;
        // Waits in slices of 10 ms so that a window destroyed meanwhile is noticed; 500 slices
        // without a signal make the 5000 ms that fail the test.
        while (WaitForSingleObject(g_markerSeen, 10) != WAIT_OBJECT_0) {
            if (!IsWindow(window))
                return;
            if ((waited += 10) >= 5000) {
                ADD_FAILURE() << "the GUI thread did not take its messages within 5 s";
                return;
            }
        }
    }
}

namespace {

std::mutex g_focusLock;
std::map<DWORD, HHOOK> g_focusHooks;
// Counts by window, written by the hook on the GUI threads and read by the test, hence the lock.
std::map<HWND, unsigned> g_focusGains;

// WM_SETFOCUS is sent straight to the window and never passes through the queue, so this takes a
// WH_CALLWNDPROC hook; the kind that Settle uses would miss it.
LRESULT CALLBACK FocusHook(int code, WPARAM sent, LPARAM data)
{
    auto* message = reinterpret_cast<CWPSTRUCT*>(data);
    if (code == HC_ACTION && message->message == WM_SETFOCUS) {
        std::lock_guard<std::mutex> guard(g_focusLock);
        ++g_focusGains[message->hwnd];
    }
    return CallNextHookEx(nullptr, code, sent, data);
}

} // namespace

// The first call for a thread installs the hook, and earlier gains are not counted. The hook
// counts for all windows of that thread, so another window of it may start above 0: compare two
// readings, such as 1 before and 2 after for one gain.
unsigned FocusGains(HWND window)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    std::lock_guard<std::mutex> guard(g_focusLock);
    if (thread && !g_focusHooks.count(thread))
        g_focusHooks[thread] = SetWindowsHookExW(WH_CALLWNDPROC, FocusHook, nullptr, thread);
    return g_focusGains[window];
}

std::wstring NativeText(HWND control)
{
    return Text(control);
}

TextSelection Selection(HWND control)
{
    // Taken through pointers because the message's return value packs both positions into 16 bits
    // each, too few for positions beyond 65535.
    DWORD from = 0, to = 0;
    SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {static_cast<long>(from), static_cast<long>(to)};
}

void PostMouse(HWND window, UINT message, int x, int y)
{
    // The button's flag says that it is held during the message: set for presses and double
    // clicks, left 0 for releases and moves.
    WPARAM keys = 0;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
        keys = MK_LBUTTON;
    else if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK)
        keys = MK_RBUTTON;
    else if (message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK)
        keys = MK_MBUTTON;
    // x goes into the low word and y into the high one: (10, 20) becomes 0x0014000A.
    PostMessageW(window, message, keys, MAKELPARAM(x, y));
    Settle(window);
}

std::vector<HWND> StaticPictures(HWND window)
{
    std::vector<HWND> pictures;
    for (HWND child : ChildrenOfClass(window, L"Static")) {
        const LONG kind = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
        // Just the two kinds that ShownPicture can read; StaticTexts leaves out both.
        if (kind == SS_BITMAP || kind == SS_ICON)
            pictures.push_back(child);
    }
    return pictures;
}

namespace {

// The picture a static control shows, read from its own bitmap or icon rather
// than from the screen, where windows of other programs may cover it.
struct ShownPicture {
    HBITMAP colour = nullptr;
    HBITMAP mask = nullptr; // icons: set bits are transparent
    // True for an icon, where GetIconInfo makes new bitmaps that the caller must delete. A bitmap
    // from STM_GETIMAGE still belongs to the control and must be left alone.
    bool ownsBitmaps = false;
    SIZE size = {};

    explicit ShownPicture(HWND picture)
    {
        const LONG kind = GetWindowLongW(picture, GWL_STYLE) & SS_TYPEMASK;
        if (kind == SS_ICON) {
            ICONINFO info = {};
            auto icon = reinterpret_cast<HICON>(SendMessageW(picture, STM_GETIMAGE, IMAGE_ICON, 0));
            if (icon && GetIconInfo(icon, &info)) {
                colour = info.hbmColor;
                mask = info.hbmMask;
                ownsBitmaps = true;
            }
        } else if (kind == SS_BITMAP) {
            colour = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        }
        BITMAP bitmap = {};
        // Without a colour bitmap the size stays 0 by 0 and At answers CLR_INVALID for every
        // point.
        if (colour && GetObjectW(colour, sizeof bitmap, &bitmap))
            size = {bitmap.bmWidth, bitmap.bmHeight};
    }
    ~ShownPicture()
    {
        if (ownsBitmaps) {
            DeleteObject(colour);
            DeleteObject(mask);
        }
    }

    COLORREF At(int x, int y) const
    {
        if (!colour || x < 0 || y < 0 || x >= size.cx || y >= size.cy)
            return CLR_INVALID;
        HDC dc = CreateCompatibleDC(nullptr);
        if (mask) {
            HGDIOBJ old = SelectObject(dc, mask);
            const bool transparent = GetPixel(dc, x, y) != RGB(0, 0, 0);
            // Each bitmap is taken out of the DC before the DC is reused or deleted, because a
            // bitmap can be selected into only one DC at a time.
            SelectObject(dc, old);
            if (transparent) {
                DeleteDC(dc);
                return CLR_INVALID;
            }
        }
        HGDIOBJ old = SelectObject(dc, colour);
        const COLORREF pixel = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return pixel;
    }
};

} // namespace

COLORREF PictureColourAt(HWND picture, int x, int y)
{
    // The temporary lives to the end of the statement, so an icon's bitmaps still exist while At
    // reads them.
    return ShownPicture(picture).At(x, y);
}

COLORREF PictureCentreColour(HWND picture)
{
    const ShownPicture shown(picture);
    // Whole-number halves: a 32 by 32 picture is read at (16, 16), one 33 wide at column 16 as
    // well.
    return shown.At(shown.size.cx / 2, shown.size.cy / 2);
}

std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copied up to the terminating zero while the memory is locked. The handle belongs to
            // the clipboard, so it is unlocked but not freed.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool SetClipboardText(const std::wstring& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // Includes the terminator that readers of CF_UNICODETEXT rely on: "abc" takes 8 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool done = false;
    if (data) {
        std::memcpy(GlobalLock(data), text.c_str(), bytes);
        GlobalUnlock(data);
        done = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
        // Once SetClipboardData succeeds the system owns the memory; it is freed here only when
        // that call failed.
        if (!done)
            GlobalFree(data);
    }
    CloseClipboard();
    return done;
}

Picture PictureOf(HWND control)
{
    Picture picture;
    const bool icon = (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    DWORD_PTR handle = 0;
    if (!SendMessageTimeoutW(control, STM_GETIMAGE, icon ? IMAGE_ICON : IMAGE_BITMAP, 0, SMTO_ABORTIFHUNG, 5000,
                             &handle) ||
        !handle)
        return picture;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(handle);
    ICONINFO info = {};
    if (icon) {
        if (!GetIconInfo(reinterpret_cast<HICON>(handle), &info))
            return picture;
        // A monochrome icon has no colour bitmap. Its mask then holds two images, one above the
        // other, so a 32 by 32 icon gives a picture 64 high.
        bitmap = info.hbmColor ? info.hbmColor : info.hbmMask;
    }
    BITMAP shape = {};
    if (GetObjectW(bitmap, sizeof shape, &shape)) {
        BITMAPINFOHEADER header = {};
        header.biSize = sizeof header;
        header.biWidth = shape.bmWidth;
        // A negative height asks for the top row first, so the pixel at (x, y) is pixels[y * width
        // + x]. At 32 bits a pixel the rows need no padding.
        header.biHeight = -shape.bmHeight;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        std::vector<unsigned> pixels(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
        HDC screen = GetDC(nullptr);
        // The picture is filled in only when the read succeeds, so a failure leaves it empty and
        // not half set.
        if (GetDIBits(screen, bitmap, 0, shape.bmHeight, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
                      DIB_RGB_COLORS)) {
            picture.width = shape.bmWidth;
            picture.height = shape.bmHeight;
            picture.pixels = std::move(pixels);
        }
        ReleaseDC(nullptr, screen);
    }
    // Set only for an icon, whose bitmaps are copies made for this call; a plain bitmap remains
    // the control's.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return picture;
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    // The call fails unless the size is filled in. It is used because GetFocus knows only the
    // calling thread's focus.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

std::wstring ObjectName(HANDLE object)
{
    wchar_t name[256] = {};
    DWORD needed = 0;
    // One character less than the buffer is offered, so the last one stays zero and always ends
    // the name.
    if (!object || !GetUserObjectInformationW(object, UOI_NAME, name, sizeof name - sizeof(wchar_t), &needed))
        return std::wstring();
    return name;
}

void Screenshot(const std::string& name)
{
    const char* folder = std::getenv("KVDLG1_SHOTS");
    if (!folder || !*folder)
        return;
    // This process's windows are brought up and painted first (painting waits
    // for an idle message queue); the picture is cut to them, since other test
    // programs show their dialogs on the same desktop.
    // Twice, with a pause: the desktop behind a window that has just gone, and
    // the controls of one just shown, are painted only when their threads idle.
    RECT area = {};
    for (int pass = 0; pass < 2; ++pass) {
        for (HWND window : TopWindows()) {
            // Raised without activation, so taking a picture does not move the focus that a test
            // may be checking.
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                                      RDW_UPDATENOW);
            Settle(window);
            RECT rect = {};
            GetWindowRect(window, &rect);
            // An empty rectangle adds nothing to a union, so the first window sets the area and
            // later ones widen it.
            UnionRect(&area, &area, &rect);
        }
        Sleep(300);
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (IsRectEmpty(&area))
        SetRect(&area, 0, 0, screenWidth, screenHeight);
    InflateRect(&area, 10, 10);
    RECT screenRect = {0, 0, screenWidth, screenHeight};
    // Cuts the margin back to the screen: a window from (0, 0) to (300, 200) grows to (-10, -10)
    // to (310, 210) and ends as (0, 0) to (310, 210).
    IntersectRect(&area, &area, &screenRect);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GetDIBits needs the bitmap to be out of any DC.
    SelectObject(memory, old);

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Bitmap rows are padded to a multiple of 4 bytes: 310 pixels take 930 bytes, and (930 + 3) &
    // ~3 makes 932.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        BITMAPFILEHEADER fileHeader = {};
        fileHeader.bfType = 0x4D42;
        // The pixels follow both headers directly: 14 + 40 = 54 bytes in.
        fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
        fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + pixels.size());
        std::fwrite(&fileHeader, sizeof fileHeader, 1, file);
        std::fwrite(&header, sizeof header, 1, file);
        std::fwrite(pixels.data(), 1, pixels.size(), file);
        std::fclose(file);
    }
}

} // namespace kvtest
