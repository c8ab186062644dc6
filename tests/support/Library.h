// Loading kvdlg1.dll the way a caller does, and reaching its exports by name.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "kvdlg1.h"

namespace kvtest {

// The library, loaded on first use and kept for the process.
HMODULE Library();

FARPROC ExportAddress(const char* name);

template <typename F>
F Export(const char* name)
{
    return reinterpret_cast<F>(ExportAddress(name));
}

// Typed access to the exports, e.g. KV(DLG_ShowPinDialog)(&args, &pin).
#define KV(name) (::kvtest::Export<decltype(&::name)>(#name))

} // namespace kvtest
