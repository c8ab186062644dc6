// Puts a stand-in in place of a system function that a loaded module imports,
// for the object's lifetime: for failures the system gives only rarely (a
// registry write refused after its key opened). Only that module's calls are
// redirected; the original comes back when the object goes.
#pragma once

#include <windows.h>

namespace kvtest {

class ImportPatch {
public:
    // dll: the imported library as the module names it (case does not matter).
    ImportPatch(HMODULE module, const char* dll, const char* function, void* standIn);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    // False (and a test failure) when the module does not import the function.
    bool Applied() const { return m_slot != nullptr; }

private:
    void** m_slot = nullptr;
    void* m_original = nullptr;
};

} // namespace kvtest
