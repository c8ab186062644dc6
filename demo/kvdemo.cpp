// kvdemo: a small caller of kvdlg1.dll that shows one chosen dialog.
//
//   kvdemo [--screenshot FILE.bmp] DIALOG
//   kvdemo list
//
// With --screenshot the demo waits for the dialog, writes a screenshot of the
// screen and ends the dialog itself (Cancel, else OK, else the close box).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Demo.h"
#include "kvdlg1.h"

// The vector is a local static, built on the first call. Registrations in other source files run
// in no fixed order between files, and a global vector could be used by one of them before its own
// constructor had run.
std::vector<Demo>& Demos()
{
    static std::vector<Demo> demos;
    return demos;
}

namespace {

void ShowTranslation()
{
    const char* const texts[] = {"Enter PIN", "&Cancel", "PUK locked!"};
    for (const char* text : texts) {
        char buffer[256];
        // Set again in each round because the call gets its address: it goes in as the buffer's
        // capacity and is printed afterwards as the byte count. The buffer is printed only with
        // status 0, as it is not initialised.
        uint64_t size = sizeof buffer;
        const uint32_t status = DLG_GetTranslationUTF8(text, buffer, &size);
        std::printf("\"%s\" -> \"%s\" (status 0x%08X, %llu bytes)\n", text, status == 0 ? buffer : "",
                    status, static_cast<unsigned long long>(size));
    }
}

void ShowLocale()
{
    wchar_t buffer[64];
    // Counts wchar_t elements, not bytes, unlike the sizeof in ShowTranslation.
    uint64_t size = 64;
    const uint32_t status = DLG_GetLocale(buffer, &size);
    std::printf("locale \"%ls\" (status 0x%08X)\n", status == 0 ? buffer : L"", status);
}

void ShowFunctionList()
{
    const KVDLG1_FUNCTION_LIST* list = DLG_GetFunctionList();
    // Prints the table's entry beside the address of the function itself for comparison by eye;
    // nothing here checks that they match.
    std::printf("function table version word %llu, first entry %p (DLG_ShowPinDialog %p)\n",
                static_cast<unsigned long long>(list->tableVersion), reinterpret_cast<void*>(list->ShowPinDialog),
                reinterpret_cast<void*>(&DLG_ShowPinDialog));
}

const DemoRegistration kTranslation{{L"translation", L"translates a few of the library's texts", ShowTranslation}};
const DemoRegistration kLocale{{L"locale", L"names the library's locale", ShowLocale}};
const DemoRegistration kFunctions{{L"functions", L"reads the function table", ShowFunctionList}};

// The visible top-level windows of this process.
std::vector<HWND> OwnWindows()
{
    std::vector<HWND> windows;
    // EnumWindows takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through the LPARAM. It returns only after the last callback, so the local vector
    // outlives its use.
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            // TRUE keeps the enumeration going; FALSE would stop it at this window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool WriteScreenshot(const std::wstring& path)
{
    HDC screen = GetDC(nullptr);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old object
    // goes back first.
    SelectObject(memory, old);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    // BMP rows are padded to a multiple of four bytes: a width of 1366 gives 4098 bytes of pixels
    // and a stride of 4100.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    FILE* file = _wfopen(path.c_str(), L"wb");
    // The GDI objects are already released here, so this early return has none left to free.
    if (!file)
        return false;
    BITMAPFILEHEADER fileHeader = {};
    // The letters "BM" in little-endian order, the mark of a BMP file. The pixels start after both
    // headers, at 14 + 40 = 54 bytes.
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + pixels.size());
    std::fwrite(&fileHeader, sizeof fileHeader, 1, file);
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(pixels.data(), 1, pixels.size(), file);
    std::fclose(file);
    return true;
}

// Waits for the dialog, photographs the screen and ends the dialog the way a
// user would: Cancel, else OK, else the close box.
void PhotographAndEnd(const std::wstring& path, HANDLE demoDone)
{
    HWND dialog = nullptr;
    // Polls up to 1000 times, at least 10 ms apart, so for some ten seconds. The wait on demoDone
    // doubles as the pause and ends the search early when the demo returns without a window having
    // been found.
    for (int i = 0; i < 1000 && !dialog; ++i) {
        if (WaitForSingleObject(demoDone, 10) == WAIT_OBJECT_0)
            break;
        const std::vector<HWND> windows = OwnWindows();
        if (!windows.empty())
            dialog = windows.front();
    }
    // Gives the dialog half a second to draw itself. The screenshot is taken even if no window was
    // found.
    Sleep(500);
    WriteScreenshot(path);
    if (!dialog)
        return;
    // This runs on the photographer's thread while the dialog belongs to another, so the click is
    // posted, which does not wait for the dialog to handle it.
    if (HWND cancel = GetDlgItem(dialog, 5101))
        PostMessageW(cancel, BM_CLICK, 0, 0);
    else if (HWND ok = GetDlgItem(dialog, 5100))
        PostMessageW(ok, BM_CLICK, 0, 0);
    else
        PostMessageW(dialog, WM_CLOSE, 0, 0);
}

int Usage()
{
    std::printf("usage: kvdemo [--screenshot FILE.bmp] DIALOG\n\ndialogs:\n");
    // The order within one source file is that of its registrations; the order between files is
    // not fixed by the language.
    for (const Demo& demo : Demos())
        std::printf("  %-22ls %ls\n", demo.name, demo.what);
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring screenshot;
    std::wstring name;
    for (int i = 1; i < argc; ++i) {
        // Without a file name after it, --screenshot falls to the else branch and becomes the
        // dialog name, which matches nothing and leads to the usage text. The word list gets there
        // the same way.
        if (std::wcscmp(argv[i], L"--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else
            name = argv[i];
    }
    const Demo* chosen = nullptr;
    for (const Demo& demo : Demos())
        if (name == demo.name)
            chosen = &demo;
    if (!chosen)
        return Usage();

    if (screenshot.empty()) {
        chosen->run();
    } else {
        HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // Started before run, because a modal dialog keeps run from returning until the
        // photographer ends it. The event is set before the join so that a photographer still
        // looking for a window stops at once.
        std::thread photographer(PhotographAndEnd, screenshot, done);
        chosen->run();
        SetEvent(done);
        photographer.join();
    }
    DLG_Finalize();
    return 0;
}
