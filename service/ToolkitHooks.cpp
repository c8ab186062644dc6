#include "ToolkitHooks.h"

#include "ModalShutdown.h"
#include "ToolkitModules.h"

#include <wx/module.h>
#include <wx/thread.h>

#include <ole2.h>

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
}
