#include "ModalShutdown.h"

#include "Event.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

// Posted to the GUI thread itself (no window): the shut-down has begun.
constexpr UINT kShutdownMessage = WM_APP + 0x0F14;
// Posted to the GUI thread itself as a modal dialog is about to be shown, with
// the dialog's window: its loop takes it before any paint, and the dialog with
// all its controls is painted at once, as a window shown and updated is,
// rather than one control for each turn of the loop.
constexpr UINT kPaintShownMessage = WM_APP + 0x0F15;

// Follows the modal dialogs of the GUI thread as the toolkit shows and ends
// them, and ends them when the shut-down has begun.
class CModalDialogs : public wxModalDialogHook {
public:
    explicit CModalDialogs(CEvent* quit) : m_quit(quit) { Register(); }

    // The shut-down message came: the dialog whose loop runs ends; the ones
    // under it follow as their loops come back (Exit).
    void BeginShutdown()
    {
        if (!m_quit->Wait(0))
            return;
        m_ending = true;
        EndInnermost();
    }

    bool TakeCancel()
    {
        const bool cancelled = m_cancelled;
        m_cancelled = false;
        return cancelled;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (m_ending || m_quit->Wait(0)) {
            m_ending = true;
            m_cancelled = true;
            return wxID_CANCEL;
        }
        m_open.push_back(dialog);
        PostThreadMessageW(GetCurrentThreadId(), kPaintShownMessage, 0,
                           reinterpret_cast<LPARAM>(dialog->GetHWND()));
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override
    {
        m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
        // The loop of the dialog under this one runs again from here on.
        if (m_ending)
            EndInnermost();
    }

private:
    // Only the dialog whose loop is the toolkit's active one can end its loop;
    // that is the one shown last.
    void EndInnermost()
    {
        if (m_open.empty())
            return;
        wxDialog* dialog = m_open.back();
        if (!dialog->IsModal())
            return;
        m_cancelled = true;
        // Through the dialog's own EndModal, which may stop what it runs.
        dialog->EndModal(wxID_CANCEL);
    }

    CEvent* m_quit;
    std::vector<wxDialog*> m_open;
    bool m_ending = false;
    bool m_cancelled = false;
};

// GUI thread only; one GUI thread at a time.
CModalDialogs* g_dialogs = nullptr;
HHOOK g_hook = nullptr;

LRESULT CALLBACK ShutdownMessageHook(int code, WPARAM removal, LPARAM data)
{
    auto* msg = reinterpret_cast<MSG*>(data);
    if (code == HC_ACTION && removal == PM_REMOVE && !msg->hwnd && msg->message == kShutdownMessage) {
        msg->message = WM_NULL;
        if (g_dialogs)
            g_dialogs->BeginShutdown();
    } else if (code == HC_ACTION && removal == PM_REMOVE && !msg->hwnd && msg->message == kPaintShownMessage) {
        msg->message = WM_NULL;
        HWND dialog = reinterpret_cast<HWND>(msg->lParam);
        if (IsWindow(dialog) && IsWindowVisible(dialog))
            UpdateWindow(dialog);
    }
    return CallNextHookEx(g_hook, code, removal, data);
}

} // namespace

void StartModalShutdown(CEvent* quit)
{
    StopModalShutdown();
    g_dialogs = new CModalDialogs(quit);
    RestoreModalShutdownHook();
}

void StopModalShutdown()
{
    RemoveModalShutdownHook();
    delete g_dialogs;
    g_dialogs = nullptr;
}

void ForgetModalShutdown()
{
    g_hook = nullptr;
    // A dialog whose loop ran when the thread was cut off left that loop as the
    // toolkit's active one; it runs no more, and its dialog goes with the
    // clean-up.
    wxEventLoopBase::SetActive(nullptr);
    // Deleting it takes it off the toolkit's list of modal hooks; the dialogs
    // it follows are not looked at.
    delete g_dialogs;
    g_dialogs = nullptr;
}

bool TakeModalShutdownCancel()
{
    return g_dialogs && g_dialogs->TakeCancel();
}

void RemoveModalShutdownHook()
{
    if (g_hook)
        UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
}

void RestoreModalShutdownHook()
{
    if (g_dialogs && !g_hook)
        g_hook = SetWindowsHookExW(WH_GETMESSAGE, ShutdownMessageHook, nullptr, GetCurrentThreadId());
}

void WakeForModalShutdown(uint32_t guiThreadId)
{
    if (guiThreadId)
        PostThreadMessageW(guiThreadId, kShutdownMessage, 0, 0);
}
