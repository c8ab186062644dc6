// One load/unload cycle of a host that loads the library for each operation,
// through the exports. Shared by the tests and the benchmark; needs no test
// framework.
#pragma once

#include <windows.h>

#include <string>

namespace kvtest {

// With the library just loaded as module: a translation, the key-generation
// notice shown and hidden, a PIN-pad prompt shown and hidden, DLG_Finalize when
// asked, then FreeLibrary. Empty when all went well and the library is gone,
// else what went wrong.
std::string UseAndUnload(HMODULE module, bool finalize);

} // namespace kvtest
