// Settings of the library written by a test into HKEY_LOCAL_MACHINE (32-bit
// view), restored when the object goes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kvtest {

class ScopedRegistryValue {
public:
    // Writes a REG_DWORD value (creating the key).
    ScopedRegistryValue(const std::wstring& key, const std::wstring& name, DWORD value);
    // Writes a REG_SZ value (creating the key).
    ScopedRegistryValue(const std::wstring& key, const std::wstring& name, const std::wstring& value);
    // Writes raw bytes of the given type (creating the key).
    ScopedRegistryValue(const std::wstring& key, const std::wstring& name, DWORD type,
                        const std::vector<unsigned char>& bytes);
    ~ScopedRegistryValue();
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

private:
    void Write(DWORD type, const void* data, DWORD size);

    std::wstring m_key;
    std::wstring m_name;
    bool m_hadValue = false;
    DWORD m_oldType = 0;
    std::vector<unsigned char> m_old;
    std::wstring m_createdRoot; // outermost key this object created, deleted again while empty
};

// Creates the key (without values) for the object's lifetime when it did not exist.
class ScopedRegistryKey {
public:
    explicit ScopedRegistryKey(const std::wstring& key);
    ~ScopedRegistryKey();

private:
    std::wstring m_key;
    std::wstring m_createdRoot;
};

// The settings of HKEY_LOCAL_MACHINE as this process alone sees them, for the
// object's lifetime: the predefined key is pointed at a key of the process's
// own, so a setting can be absent, set, or locked against writing without
// touching what other test programs read. The library's settings key does
// not exist until it is asked for.
class PrivateMachineSettings {
public:
    PrivateMachineSettings();
    ~PrivateMachineSettings();
    PrivateMachineSettings(const PrivateMachineSettings&) = delete;
    PrivateMachineSettings& operator=(const PrivateMachineSettings&) = delete;

    // Creates the library's settings key, without values.
    void CreateKey() { SettingsKey(); }
    void SetValue(const wchar_t* name, DWORD type, const void* data, DWORD size);
    void SetDword(const wchar_t* name, DWORD value) { SetValue(name, REG_DWORD, &value, sizeof value); }

private:
    HKEY SettingsKey();

    std::wstring m_name;
    HKEY m_root = nullptr;
    HKEY m_settings = nullptr;
};

bool RegistryKeyExists(const std::wstring& key);
// Deletes the key and everything below it (32-bit view).
void DeleteRegistryTree(const std::wstring& key);
// Reads a REG_DWORD; false when absent.
bool ReadRegistryDword(const std::wstring& key, const std::wstring& name, DWORD* value);

// The Windows path of the folder of the built catalogs, the value a test writes
// as the catalog "Path" (the environment variable KVDLG1_CATALOGS names it).
std::wstring CatalogFolder();
// The folder of a test catalog built beside the library's (named in the test
// group's file), as a catalog "Path".
std::wstring CatalogFolderBeside(const std::wstring& name);

} // namespace kvtest
