// Running one test of the same program in a child process: for what only a
// process of its own can show (its exit, a start on another desktop).
#pragma once

#include <windows.h>

#include <string>

namespace kvtest {

// True in the child: the environment variable KVTEST_CHILD holds the role.
bool IsChild(const char* role);

// Runs the current test program with only the given test and KVTEST_CHILD=role;
// desktop, when given, is the "station\\desktop" to start it on. Returns the
// exit code, or -1 (and a test failure) when it did not end within the time.
int RunChild(const std::string& test, const char* role, int milliseconds, const wchar_t* desktop = nullptr);

} // namespace kvtest
