#include "ToolTips.h"

#include "Ui.h"

#include <commctrl.h>

namespace kvtest {

std::vector<HWND> ToolTipControls(DWORD thread)
{
    std::vector<HWND> controls;
    for (HWND window : ThreadWindows(thread))
        if (lstrcmpiW(ClassName(window).c_str(), TOOLTIPS_CLASSW) == 0)
            controls.push_back(window);
    return controls;
}

std::wstring ToolTipOf(HWND tool)
{
    for (HWND control : ToolTipControls(GetWindowThreadProcessId(tool, nullptr))) {
        // The control copies at most 1024 characters, the terminator included.
        std::vector<wchar_t> text(1025, 0);
        TTTOOLINFOW info = {};
        info.cbSize = TTTOOLINFOW_V1_SIZE;
        info.uFlags = TTF_IDISHWND;
        info.hwnd = tool;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        // No text asked for here: this message copies it without a bound.
        info.lpszText = nullptr;
        DWORD_PTR found = 0;
        if (!SendMessageTimeoutW(control, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info), SMTO_ABORTIFHUNG,
                                 5000, &found) ||
            !found)
            continue;
        info.lpszText = text.data();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(control, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info), SMTO_ABORTIFHUNG,
                            5000, &ignored);
        return text.data();
    }
    return L"(none)";
}

} // namespace kvtest

namespace kvtest {

namespace {

// The tooltip control of the tool's thread that shows the tool's tooltip now.
bool ShowsToolTipOf(HWND tool)
{
    for (HWND control : ToolTipControls(GetWindowThreadProcessId(tool, nullptr))) {
        if (!IsWindowVisible(control))
            continue;
        TTTOOLINFOW info = {};
        info.cbSize = TTTOOLINFOW_V1_SIZE;
        DWORD_PTR current = 0;
        if (SendMessageTimeoutW(control, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info), SMTO_ABORTIFHUNG,
                                5000, &current) &&
            current && info.uId == reinterpret_cast<UINT_PTR>(tool))
            return true;
    }
    return false;
}

} // namespace

bool HoverUntilToolTipShows(HWND tool, int milliseconds)
{
    RECT rect = {};
    GetWindowRect(tool, &rect);
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    int step = 0;
    return WaitUntil(
        [&] {
            // The control relays the mouse moves it sees over the tool: a small
            // real move now and then, within the tool.
            if (step++ % 10 == 0) {
                SetCursorPos(x + (step / 10) % 3 - 1, y);
                INPUT input = {};
                input.type = INPUT_MOUSE;
                input.mi.dwFlags = MOUSEEVENTF_MOVE;
                input.mi.dx = (step / 10) % 2 ? 1 : -1;
                SendInput(1, &input, sizeof input);
            }
            return ShowsToolTipOf(tool);
        },
        milliseconds, "the tooltip to show");
}

} // namespace kvtest
