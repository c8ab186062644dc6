/*
 * Helpers that tests call to check a notice from the outside, through its window handle, styles,
 * paint state and pixels. Box ownership is found by showing a real box, reading its owner and
 * clicking it away. The key colour runs from the notice's first picture through a pixel count to
 * an enum value. CallerWindow keeps its windows and their message loop on one thread, from
 * construction until its destructor ends the loop and joins.
 */
#include "NoticeDriver.h"

#include "Async.h"
#include "Library.h"

#include <gtest/gtest.h>

#include <future>

namespace kvtest {

void ExpectNoticeWindow(HWND notice, HWND owner)
{
    const LONG_PTR style = GetWindowLongPtrW(notice, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, no close box";
    EXPECT_TRUE(GetWindowLongPtrW(notice, GWL_EXSTYLE) & WS_EX_TOPMOST) << "always on top";
    EXPECT_EQ(GetWindow(notice, GW_OWNER), owner);
    EXPECT_TRUE(ChildrenOfClass(notice, L"Button").empty()) << "the notice has no buttons";
}

// Titles must match exactly, so a notice retitled with a scan number no longer counts under its
// plain title.
size_t CountWindows(const std::wstring& title)
{
    size_t count = 0;
    for (HWND window : TopWindows())
        if (Text(window) == title)
            ++count;
    return count;
}

HWND OwnerOfNextBox()
{
    // The export returns only once the box ends, so it runs on another thread while this one finds
    // and clicks the box.
    auto box = Async([] { return KV(DLG_ShowLockedDialog)("owner"); });
    HWND window = WaitForWindow(L"Token locked");
    if (!window)
        return nullptr;
    // Read before the click, because the handle is of no use once the box is gone.
    HWND owner = GetWindow(window, GW_OWNER);
    Click(Control(window, 5100));
    EXPECT_EQ(box.Get(), 0u);
    return owner;
}

bool Repaints(HWND window, int milliseconds)
{
    // This only marks the areas as stale; clearing them is left to the message loop of the
    // window's thread, which is what the wait below tests.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return WaitUntil(
        [&] {
            if (GetUpdateRect(window, nullptr, FALSE))
                return false;
            for (HWND child : Children(window))
                if (GetUpdateRect(child, nullptr, FALSE))
                    return false;
            return true;
        },
        milliseconds, "the window painted again");
}

const char* Name(KeyColour colour)
{
    switch (colour) {
    case KeyColour::None: return "none";
    case KeyColour::Green: return "green";
    case KeyColour::Red: return "red";
    case KeyColour::Both: return "both";
    }
    return "?";
}

KeyColour KeyColourOf(const Picture& picture)
{
    size_t red = 0, green = 0;
    for (unsigned pixel : picture.pixels) {
        // The top byte is ignored. For example, 0x00C81414 gives r=200, g=20, b=20 and counts as
        // red.
        const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r >= 100 && g < 60 && b < 60)
            ++red;
        else if (g >= 100 && r < 60 && b < 60)
            ++green;
    }
    constexpr size_t kEnough = 20;
    // Tested first, since either single-colour test would also match. 25 red and 5 green pixels
    // give Red.
    if (red >= kEnough && green >= kEnough)
        return KeyColour::Both;
    if (red >= kEnough)
        return KeyColour::Red;
    if (green >= kEnough)
        return KeyColour::Green;
    return KeyColour::None;
}

KeyColour ShownKey(HWND notice)
{
    const std::vector<HWND> pictures = StaticPictures(notice);
    return pictures.empty() ? KeyColour::None : KeyColourOf(PictureOf(pictures.front()));
}

namespace {

LRESULT CALLBACK CallerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

CallerWindow::CallerWindow()
{
    std::promise<void> ready;
    m_runner = std::thread([this, &ready] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = CallerProc;
        windowClass.lpszClassName = L"NoticeCallerWindow";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&windowClass);
        m_top = CreateWindowExW(0, L"NoticeCallerWindow", L"Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 320,
                                200, nullptr, nullptr, nullptr, nullptr);
        m_edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 22, m_top, nullptr, nullptr,
                                 nullptr);
        // PostThreadMessageW needs this id to reach the loop at destruction.
        m_thread = GetCurrentThreadId();
        ready.set_value();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // A window can only be destroyed by the thread that created it; the edit goes with its
        // parent.
        DestroyWindow(m_top);
    });
    // Handles and thread id are set once this returns.
    ready.get_future().wait();
}

CallerWindow::~CallerWindow()
{
    // WM_QUIT makes GetMessageW return 0, which ends the loop and lets the join finish.
    PostThreadMessageW(m_thread, WM_QUIT, 0, 0);
    m_runner.join();
}

bool CallerWindow::MakeParent() const
{
    return KV(DLG_SetParameter)(0, m_edit, sizeof m_edit) == 0;
}

} // namespace kvtest
