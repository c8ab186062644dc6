#include "ToolkitHooks.h"

#include "ModalShutdown.h"
#include "ToolkitModules.h"

#include <wx/module.h>
#include <wx/thread.h>
#include <wx/tooltip.h>

#include <ole2.h>
#include <commctrl.h>

// Defined by the toolkit's window code, which installs its keyboard hook with it.
extern void wxSetKeyboardHook(bool doIt);

namespace {

bool OnToolkitThread()
{
    return wxModule::AreInitialized() && wxThread::IsMain();
}

// Whether OLE, which the toolkit starts once on its thread, was taken down for
// the move and has to be started again.
bool g_oleTakenDown = false;

// The timing of the tooltip control set aside, to be given to the new one.
struct ToolTipTiming {
    bool saved;
    long initial;
    long autoPop;
    long reshow;
};
ToolTipTiming g_toolTipTiming = {};

BOOL CALLBACK FindToolTipControl(HWND window, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

} // namespace

void RemoveToolkitHooks()
{
    if (!OnToolkitThread())
        return;
    if (wxModule* wakeUp = FindToolkitModule(wxS("wxIdleWakeUpModule")))
        wakeUp->Exit();
    wxSetKeyboardHook(false);
    RemoveModalShutdownHook();
    // OLE keeps a window of its own on the thread. No toolkit window exists while
    // the thread moves, so nothing of OLE's is in use: take it down completely
    // (once for the toolkit's start, once for the probe) and start it again later.
    g_oleTakenDown = OleInitialize(nullptr) == S_FALSE;
    OleUninitialize();
    if (g_oleTakenDown)
        OleUninitialize();
}

void SetToolTipsAside()
{
    if (!OnToolkitThread())
        return;
    HWND control = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindToolTipControl, reinterpret_cast<LPARAM>(&control));
    if (control)
        g_toolTipTiming = {true, static_cast<long>(SendMessageW(control, TTM_GETDELAYTIME, TTDT_INITIAL, 0)),
                           static_cast<long>(SendMessageW(control, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)),
                           static_cast<long>(SendMessageW(control, TTM_GETDELAYTIME, TTDT_RESHOW, 0))};
    // The toolkit's module destroys the control and forgets its handle; the
    // next tooltip creates a new one.
    if (wxModule* toolTips = FindToolkitModule(wxS("wxToolTipModule")))
        toolTips->Exit();
}

void BringBackToolTips()
{
    if (!OnToolkitThread() || !g_toolTipTiming.saved)
        return;
    g_toolTipTiming.saved = false;
    wxToolTip::SetDelay(g_toolTipTiming.initial);
    wxToolTip::SetAutoPop(g_toolTipTiming.autoPop);
    wxToolTip::SetReshow(g_toolTipTiming.reshow);
}

void RestoreToolkitHooks()
{
    if (!OnToolkitThread())
        return;
    if (g_oleTakenDown)
        OleInitialize(nullptr);
    g_oleTakenDown = false;
    if (wxModule* wakeUp = FindToolkitModule(wxS("wxIdleWakeUpModule")))
        wakeUp->Init();
    wxSetKeyboardHook(true);
    RestoreModalShutdownHook();
    BringBackToolTips();
}

void ForgetSetAsideToolkitState()
{
    g_oleTakenDown = false;
    g_toolTipTiming = {};
}
