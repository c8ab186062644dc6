// The service exports: the parent-window parameter, start-up, shut-down and the
// library's entry point.
#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include "DialogService.h"
#include "RuntimeRelease.h"

uint32_t DLG_SetParameter(uint32_t id, void* value, uint64_t size)
{
    if (id != 0 || size != sizeof(HWND))
        return ERROR_INVALID_PARAMETER;
    CServiceUse service;
    return service->SetParentWindow(static_cast<HWND>(value));
}

uint32_t DLG_GetParameter(uint32_t, void*, uint64_t)
{
    return ERROR_INVALID_PARAMETER;
}

void DLG_Finalize(void)
{
    CDialogService::DestroyInstance();
}

void* InitApp(void)
{
    return GetDialogService();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_savedInstance = module;
        SettleRuntimeAfterLoad();
        break;
    case DLL_PROCESS_DETACH:
        // While the process exits (reserved set) the other threads are gone and
        // the loader lock is held: nothing may be joined, ended or cleaned up.
        if (!reserved) {
            CDialogService::DestroyInstance(true);
            ReleaseRuntimeAfterUnload();
        }
        break;
    default:
        break;
    }
    return TRUE;
}
