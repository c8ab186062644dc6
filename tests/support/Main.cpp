// Test entry point: a crash is a failed test, never a debugger prompt.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "Library.h"

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info)
{
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n", info->ExceptionRecord->ExceptionCode,
                 info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv)
{
    SetUnhandledExceptionFilter(ReportCrash);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // Under Wine a thread's first window call and the loading of the library's
    // common-controls dependency on another thread can block each other: the
    // main thread takes its window state first and loads the library, as a
    // caller that starts up normally does.
    GetDesktopWindow();
    kvtest::Library();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
