// For test programs with the library's code linked in: a launcher of the test's
// own that puts the GUI thread on another desktop, as a thread started on a
// desktop other than the input desktop would be, and tells where it is.
#pragma once

#include "DesktopSwitch.h"
#include "DialogService.h"
#include "ToolkitHooks.h"

#include "Ui.h"

#include <gtest/gtest.h>

#include <string>

namespace kvtest {

constexpr uint32_t kMoveGuiThread = 0x7101;    // param: the desktop handle; reply: BOOL, moved
constexpr uint32_t kWhereIsGuiThread = 0x7102; // reply: std::wstring, the thread's desktop name

inline bool GuiThreadMoveLauncher(CMessage* message)
{
    switch (message->GetId()) {
    case kMoveGuiThread:
        DestroyThreadWindows();
        RemoveToolkitHooks();
        *static_cast<BOOL*>(message->GetReply()) = SetThreadDesktop(reinterpret_cast<HDESK>(message->GetParam()));
        RestoreToolkitHooks();
        return true;
    case kWhereIsGuiThread:
        *static_cast<std::wstring*>(message->GetReply()) = ObjectName(GetThreadDesktop(GetCurrentThreadId()));
        return true;
    default:
        return false;
    }
}

// Adds the launcher to the service and moves its GUI thread to the desktop.
inline bool MoveGuiThread(HDESK desktop)
{
    GetDialogService()->AddHandler(GuiThreadMoveLauncher);
    BOOL moved = FALSE;
    CMessage move(kMoveGuiThread, reinterpret_cast<uint64_t>(desktop), &moved);
    return SendRequest(&move) && moved;
}

inline std::wstring GuiThreadDesktop()
{
    std::wstring name;
    CMessage message(kWhereIsGuiThread, 0, &name);
    EXPECT_TRUE(SendRequest(&message));
    return name;
}

} // namespace kvtest
