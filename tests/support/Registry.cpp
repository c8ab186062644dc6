#include "Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvtest {

namespace {

constexpr REGSAM kView = KEY_WOW64_32KEY;

// SOFTWARE\<maker>\<product>\<version>: the keys down to a version key are
// shared by every test program, whatever setting it writes beneath them, and are
// never deleted. A program that deletes one as it becomes empty races with
// another that is creating its own key in it (Wine makes a key path one key at a
// time, and the next key fails with ERROR_KEY_DELETED). The keys beneath hold
// settings that each test group locks while it uses them.
constexpr size_t kSharedLevels = 4;

bool IsShared(const std::wstring& key)
{
    size_t levels = 1;
    for (wchar_t c : key)
        levels += c == L'\\';
    return levels <= kSharedLevels;
}

} // namespace

// The outermost key of the path that does not exist yet, or empty.
static std::wstring FirstMissingKey(const std::wstring& key)
{
    size_t at = 0;
    for (;;) {
        at = key.find(L'\\', at + 1);
        const std::wstring prefix = key.substr(0, at);
        if (!RegistryKeyExists(prefix))
            return prefix;
        if (at == std::wstring::npos)
            return std::wstring();
    }
}

// Deletes the keys from key up to root (both included) that this object made, as
// long as each is empty and not shared: test programs running at the same time
// may have put settings of their own into them.
static void DeleteEmptyKeys(std::wstring key, const std::wstring& root)
{
    if (root.empty())
        return;
    while (!IsShared(key)) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | kView, &handle) != ERROR_SUCCESS)
            return;
        DWORD subkeys = 0, values = 0;
        const bool empty = RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                           subkeys == 0 && values == 0;
        RegCloseKey(handle);
        if (!empty || RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), kView, 0) != ERROR_SUCCESS || key == root)
            return;
        key.erase(key.rfind(L'\\'));
    }
}

PrivateMachineSettings::PrivateMachineSettings()
{
    m_name = L"Software\\kvdlg1-tests\\machine-" + std::to_wstring(GetCurrentProcessId());
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_root, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_root), ERROR_SUCCESS);
}

PrivateMachineSettings::~PrivateMachineSettings()
{
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(m_root);
    if (m_settings)
        RegCloseKey(m_settings);
    RegDeleteTreeW(HKEY_CURRENT_USER, m_name.c_str());
    // The folder of these keys goes with the last of them.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\kvdlg1-tests");
}

void PrivateMachineSettings::SetValue(const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    EXPECT_EQ(RegSetValueExW(SettingsKey(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

HKEY PrivateMachineSettings::SettingsKey()
{
    if (!m_settings) {
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Orvanta\\Kelvora\\2.0", 0, nullptr, 0,
                                  KEY_ALL_ACCESS | kView, nullptr, &m_settings, nullptr),
                  ERROR_SUCCESS);
    }
    return m_settings;
}

bool RegistryKeyExists(const std::wstring& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | kView, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

void DeleteRegistryTree(const std::wstring& key)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS | kView, &handle) == ERROR_SUCCESS) {
        RegDeleteTreeW(handle, nullptr);
        RegCloseKey(handle);
    }
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), kView, 0);
}

bool ReadRegistryDword(const std::wstring& key, const std::wstring& name, DWORD* value)
{
    DWORD size = sizeof *value;
    return RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6432KEY,
                        nullptr, value, &size) == ERROR_SUCCESS;
}

ScopedRegistryValue::ScopedRegistryValue(const std::wstring& key, const std::wstring& name, DWORD value)
    : m_key(key), m_name(name)
{
    Write(REG_DWORD, &value, sizeof value);
}

ScopedRegistryValue::ScopedRegistryValue(const std::wstring& key, const std::wstring& name,
                                         const std::wstring& value)
    : m_key(key), m_name(name)
{
    Write(REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

ScopedRegistryValue::ScopedRegistryValue(const std::wstring& key, const std::wstring& name, DWORD type,
                                         const std::vector<unsigned char>& bytes)
    : m_key(key), m_name(name)
{
    Write(type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void ScopedRegistryValue::Write(DWORD type, const void* data, DWORD size)
{
    m_createdRoot = FirstMissingKey(m_key);
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    DWORD oldSize = 0;
    if (RegQueryValueExW(handle, m_name.c_str(), nullptr, &m_oldType, nullptr, &oldSize) == ERROR_SUCCESS) {
        m_hadValue = true;
        m_old.resize(oldSize);
        RegQueryValueExW(handle, m_name.c_str(), nullptr, &m_oldType, m_old.data(), &oldSize);
    }
    EXPECT_EQ(RegSetValueExW(handle, m_name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

ScopedRegistryValue::~ScopedRegistryValue()
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, m_key.c_str(), 0, KEY_ALL_ACCESS | kView, &handle) == ERROR_SUCCESS) {
        if (m_hadValue)
            RegSetValueExW(handle, m_name.c_str(), 0, m_oldType, m_old.data(), static_cast<DWORD>(m_old.size()));
        else
            RegDeleteValueW(handle, m_name.c_str());
        RegCloseKey(handle);
    }
    DeleteEmptyKeys(m_key, m_createdRoot);
}

ScopedRegistryKey::ScopedRegistryKey(const std::wstring& key) : m_key(key), m_createdRoot(FirstMissingKey(key))
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, &handle,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(handle);
}

ScopedRegistryKey::~ScopedRegistryKey()
{
    DeleteEmptyKeys(m_key, m_createdRoot);
}

std::wstring CatalogFolder()
{
    const char* folder = std::getenv("KVDLG1_CATALOGS");
    EXPECT_TRUE(folder && *folder) << "KVDLG1_CATALOGS names the folder of the built catalogs";
    std::wstring wide;
    for (const char* c = folder ? folder : ""; *c; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

std::wstring CatalogFolderBeside(const std::wstring& name)
{
    const std::wstring folder = CatalogFolder();
    const size_t cut = folder.find_last_of(L"\\/");
    return folder.substr(0, cut == std::wstring::npos ? 0 : cut + 1) + name;
}

} // namespace kvtest
