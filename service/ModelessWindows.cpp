/*
 * Runs the take-down or forget step of each window kind in a fixed order, for a GUI thread that
 * ended normally or was cut off.
 */
#include "ModelessWindows.h"

#include "DesktopSwitch.h"
#include "ImageCache.h"
#include "ModalShutdown.h"
#include "ParentWindow.h"
#include "ThreadTimer.h"
#include "ToolkitHooks.h"

void TakeDownModelessWindows()
{
    TakeDownPinPadPrompts();
    TakeDownKeyGenNotice();
    TakeDownBioNotice();
}

void ForgetCutOffThread(uint32_t deadThread)
{
    // Only this step takes the dead thread's id.
    DropDesktopSwitches(deadThread);
    ForgetPinPadPrompts();
    ForgetKeyGenNotice();
    ForgetBioNotice();
    ForgetModalShutdown();
    ReleaseParentWindow();
    ForgetThreadTimers();
    ForgetCachedImages();
    ForgetSetAsideToolkitState();
}
