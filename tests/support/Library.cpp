/*
 * Loads kvdlg1.dll once per process and looks up exports, reporting failures to the test.
 */
#include "Library.h"

namespace kvtest {

HMODULE Library()
{
    // A failed load is kept too: later calls return null without retrying.
    static HMODULE module = LoadLibraryW(L"kvdlg1.dll");
    return module;
}

FARPROC ExportAddress(const char* name)
{
    HMODULE module = Library();
    if (!module) {
        ADD_FAILURE() << "kvdlg1.dll did not load, error " << GetLastError();
        return nullptr;
    }
    FARPROC address = GetProcAddress(module, name);
    if (!address)
        ADD_FAILURE() << "kvdlg1.dll does not export " << name;
    return address;
}

} // namespace kvtest
