#include "ToolkitLookups.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <windows.h>

namespace {

// Far outside every screen: the toolkit drops a real move to the point of the
// move before it as a repeat.
constexpr int kNowhere = -32000;

// The mouse-tracking function, looked up on the first mouse move that enters a
// toolkit window: a move reported to a window object that stands for a
// message-only window of the thread's own, which nothing sees.
void LookUpMouseTracking()
{
    HWND native = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!native)
        return;
    {
        wxWindow window;
        window.SetHWND(native);
        window.HandleMouseMove(kNowhere, kNowhere, 0);
        window.SetHWND(nullptr);
    }
    DestroyWindow(native);
}

// The alpha-blending function, looked up on the first picture with
// transparency that is painted: one pixel of it, painted into another.
void LookUpAlphaBlending()
{
    wxBitmap picture(1, 1, 32);
    picture.UseAlpha();
    wxBitmap canvas(1, 1, 24);
    wxMemoryDC painter(canvas);
    painter.DrawBitmap(picture, 0, 0, true);
}

} // namespace

void MakeToolkitLookups()
{
    LookUpMouseTracking();
    LookUpAlphaBlending();
}
