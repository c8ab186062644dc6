// What the toolkit does on the GUI thread while a dialog is up, done while
// another thread holds the loader, as the unloading thread does while the
// library goes: it reads its system options (as it does whenever it creates a
// window or a font and paints a masked picture), creates a font, sees the first
// mouse move into one of its windows and paints a picture with transparency.
// None of it may wait for the loader: a dialog caught in it while the library
// is unloaded could not end, and its thread would be cut off.
#include "Async.h"
#include "DialogService.h"
#include "LoaderLock.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/sysopt.h>

using namespace kvtest;

namespace {

constexpr uint32_t kMakeWindow = 0x7102;
constexpr uint32_t kUseToolkit = 0x7103;

// A window of the toolkit that the mouse has not entered yet.
wxFrame* g_window = nullptr;

bool ToolkitLauncher(CMessage* message)
{
    switch (message->GetId()) {
    case kMakeWindow:
        g_window = new wxFrame(nullptr, wxID_ANY, "Unentered");
        return true;
    case kUseToolkit: {
        wxSystemOptions::GetOptionInt("msw.window.no-clip-children");
        wxFont font(wxFontInfo(11).FaceName("Tahoma"));
        font.GetHFONT();
        SendMessageW(g_window->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        wxBitmap picture(2, 2, 32);
        picture.UseAlpha();
        wxBitmap canvas(2, 2, 24);
        wxMemoryDC painter(canvas);
        painter.DrawBitmap(picture, 0, 0, true);
        delete g_window;
        g_window = nullptr;
        return true;
    }
    default:
        return false;
    }
}

bool Send(uint32_t id)
{
    CMessage message(id, 0, nullptr);
    return SendRequest(&message);
}

} // namespace

TEST(ToolkitWhileTheLoaderIsHeld, NothingWaitsForTheLoader)
{
    GetDialogService()->AddHandler(ToolkitLauncher);
    ASSERT_TRUE(Send(kMakeWindow));
    ASSERT_NE(g_window, nullptr);

    // The sending thread runs before the loader is held: a thread starting
    // needs the loader too.
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto use = Async([running, go] {
        SetEvent(running);
        WaitForSingleObject(go, INFINITE);
        return Send(kUseToolkit);
    });
    ASSERT_EQ(WaitForSingleObject(running, 5000), WAIT_OBJECT_0) << "the sending thread did not start";
    CloseHandle(running);
    bool answered = false;
    {
        LoaderHold loader;
        SetEvent(go);
        answered = use.Wait(5000);
    }
    EXPECT_TRUE(answered) << "the GUI thread waited for the loader";
    EXPECT_TRUE(use.Get());
    CloseHandle(go);

    CDialogService::DestroyInstance();
}
