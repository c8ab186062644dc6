/*
 * Moves the GUI thread between desktops for tests and finds windows there. A thread can change
 * only its own desktop, so the test sends a request that DesktopLauncher answers on the GUI
 * thread, writing through the reply pointer into a local of the sender. FindOnDesktop looks from
 * outside by polling a desktop's windows, and DesktopKeeper parks a thread with a window on a
 * desktop until it is destroyed.
 */
#include "DesktopMove.h"

#include "DesktopSwitch.h"
#include "DialogService.h"
#include "ToolkitHooks.h"

#include "Ui.h"

#include <gtest/gtest.h>

namespace kvtest {

namespace {

constexpr uint32_t kMoveToOther = 0x7101; // param: the desktop handle
constexpr uint32_t kWhereAmI = 0x7102;    // reply: std::wstring, the thread's desktop name

bool DesktopLauncher(CMessage* message)
{
    switch (message->GetId()) {
    case kMoveToOther:
        // SetThreadDesktop fails while the thread has windows or hooks on its desktop, so both go
        // first. The hooks are restored even when the move fails.
        DestroyThreadWindows();
        RemoveToolkitHooks();
        *static_cast<BOOL*>(message->GetReply()) = SetThreadDesktop(reinterpret_cast<HDESK>(message->GetParam()));
        RestoreToolkitHooks();
        return true;
    case kWhereAmI:
        *static_cast<std::wstring*>(message->GetReply()) = ObjectName(GetThreadDesktop(GetCurrentThreadId()));
        return true;
    default:
        return false;
    }
}

} // namespace

void AddDesktopLauncher()
{
    GetDialogService()->AddHandler(DesktopLauncher);
}

bool MoveGuiThreadTo(HDESK desktop)
{
    // The launcher must be on the service before the request is sent, or nothing would take the
    // message.
    AddDesktopLauncher();
    // Starts as FALSE, so a request that no launcher answers counts as not moved.
    BOOL moved = FALSE;
    CMessage move(kMoveToOther, reinterpret_cast<uint64_t>(desktop), &moved);
    EXPECT_TRUE(SendRequest(&move));
    EXPECT_TRUE(moved) << "the GUI thread could not be put on the other desktop";
    return moved != FALSE;
}

std::wstring GuiThreadDesktop()
{
    std::wstring name;
    CMessage message(kWhereAmI, 0, &name);
    EXPECT_TRUE(SendRequest(&message));
    return name;
}

HWND FindOnDesktop(const wchar_t* desktop, const std::wstring& title, int milliseconds)
{
    HDESK handle = OpenDesktopW(desktop, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    struct Search {
        const std::wstring* title;
        HWND found;
    } search = {&title, nullptr};
    // Enumerates afresh on each try, since the window may appear only later; on a time-out the
    // result stays null.
    WaitUntil(
        [&] {
            EnumDesktopWindows(
                handle,
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    DWORD process = 0;
                    GetWindowThreadProcessId(window, &process);
                    wchar_t text[256] = {};
                    // Reads the stored title without sending the window a message, so a busy GUI
                    // thread cannot block the search. Titles are cut at 255 characters.
                    InternalGetWindowText(window, text, 256);
                    // The style: Wine reports a window on a desktop other than the
                    // asking thread's as not visible.
                    const bool shown = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
                    if (process == GetCurrentProcessId() && shown && *s->title == text)
                        s->found = window;
                    // The enumeration goes on after a match, so the last matching window is the
                    // one returned.
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        milliseconds, "the window on the desktop");
    if (handle)
        CloseDesktop(handle);
    return search.found;
}

// The event is declared before the thread in the class, so it exists by the time the thread waits
// on it.
DesktopKeeper::DesktopKeeper(HDESK desktop)
    : m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_thread([this, desktop] {
          // Has to come before the window is created: a thread that owns a window cannot change
          // desktop.
          SetThreadDesktop(desktop);
          HWND window =
              CreateWindowExW(0, L"STATIC", L"keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
          WaitForSingleObject(m_stop, INFINITE);
          // A window can be destroyed only by the thread that created it, so this is done here and
          // not in the destructor.
          DestroyWindow(window);
      })
{
}

DesktopKeeper::~DesktopKeeper()
{
    SetEvent(m_stop);
    // The thread must be finished before the event it waits on is closed.
    m_thread.join();
    CloseHandle(m_stop);
}

} // namespace kvtest
