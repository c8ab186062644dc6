// Dialogs on the input desktop: a GUI thread that is already there keeps its
// windows across a dialog.
#include "Async.h"
#include "Library.h"
#include "Ui.h"

#include <string>
#include <vector>

using namespace kvtest;

namespace {

std::wstring ThreadDesktop(DWORD thread)
{
    return ObjectName(GetThreadDesktop(thread));
}

} // namespace

TEST(InputDesktop, AGuiThreadAlreadyThereKeepsItsWindows)
{
    auto first = Async([] { return KV(DLG_ShowUnlockTokenDialog)(); });
    HWND box = WaitForWindow(L"Question");
    ASSERT_NE(box, nullptr);
    // The thread id is taken while the box is still up, because GetWindowThreadProcessId needs a
    // living window.
    const DWORD gui = GetWindowThreadProcessId(box, nullptr);
    Click(Control(box, 5101));
    ASSERT_EQ(first.Get(), 0x80003001u);
    // The first box has ended by now, so the handles gathered here belong to windows that outlive
    // a dialog on this thread.
    const std::vector<HWND> kept = ThreadWindows(gui);
    ASSERT_FALSE(kept.empty()) << "the toolkit keeps windows of its own on the thread";

    auto second = Async([] { return KV(DLG_ShowUnlockTokenDialog)(); });
    box = WaitForWindow(L"Question");
    ASSERT_NE(box, nullptr);
    // Checked while the second box is still up, so a window lost on the way into the dialog shows
    // here.
    for (HWND window : kept)
        EXPECT_TRUE(IsWindow(window)) << "a switch with nothing to move destroyed a window";
    EXPECT_EQ(ThreadDesktop(gui), L"Default");
    Click(Control(box, 5100));
    EXPECT_EQ(second.Get(), 0u);
}
