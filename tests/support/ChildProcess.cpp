/*
 * Starts this same executable again with a filter for one test and reports how that process ended.
 * RunChild puts the role into the environment it builds for the child, and IsChild, asked there,
 * compares it with the role the test names.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace kvtest {

bool IsChild(const char* role)
{
    const char* value = std::getenv("KVTEST_CHILD");
    return value && std::strcmp(value, role) == 0;
}

int RunChild(const std::string& test, const char* role, int milliseconds, const wchar_t* desktop)
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=";
    command.append(test.begin(), test.end());
    std::wstring variable = L"KVTEST_CHILD=";
    for (const char* c = role; *c; ++c)
        variable += static_cast<wchar_t>(*c);

    // The child's environment: ours plus the role.
    std::wstring environment;
    wchar_t* block = GetEnvironmentStringsW();
    // The block is a run of null-terminated strings closed by an empty one. An inherited role,
    // matched by its 13 characters up to the equals sign, is dropped so that a child's own child
    // gets only the new one.
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1)
        if (wcsncmp(entry, L"KVTEST_CHILD=", 13) != 0)
            environment.append(entry).push_back(L'\0');
    FreeEnvironmentStringsW(block);
    environment.append(variable).push_back(L'\0');
    environment.push_back(L'\0');

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::wstring desktopName = desktop ? desktop : L"";
    if (desktop)
        startup.lpDesktop = &desktopName[0];
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!CreateProcessW(program, &command[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        &environment[0], nullptr, &startup, &process)) {
        ADD_FAILURE() << "could not start the child, error " << GetLastError();
        return -1;
    }
    CloseHandle(process.hThread);
    int code = -1;
    if (WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        // A crash code such as 0xC0000005 comes out negative, as -1073741819.
        code = static_cast<int>(exitCode);
    } else {
        ADD_FAILURE() << "the child did not end within " << milliseconds << " ms";
        // The 99 goes unread: the caller gets -1.
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hProcess);
    return code;
}

} // namespace kvtest
