// Registry access for the library's settings. Keys are opened in the 32-bit
// view unless the access mask names a view; every call reports a Win32 code.
#pragma once

#include <windows.h>
#include <cstdint>

uint32_t OpenRegistryKey(HKEY root, const wchar_t* subkey, REGSAM access, HKEY* out);
uint32_t CloseRegistryKey(HKEY key);
uint32_t QueryRegistryValue(HKEY key, const wchar_t* name, uint32_t* type, void* data, uint32_t* size);
uint32_t SetRegistryValue(HKEY key, const wchar_t* name, uint32_t type, const void* data, uint32_t size);

// The key that holds the library's settings under HKEY_LOCAL_MACHINE.
constexpr const wchar_t* kSettingsKey = L"SOFTWARE\\Orvanta\\Kelvora\\2.0";
