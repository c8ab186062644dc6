#include "SelectionDriver.h"

#include "MessageBoxDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace seltest {

using namespace kvtest;

namespace {

LRESULT Ask(HWND window, UINT message, WPARAM w, LPARAM l)
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, w, l, SMTO_ABORTIFHUNG, 5000, &answer))
        ADD_FAILURE() << "the GUI thread did not answer message 0x" << std::hex << message;
    return static_cast<LRESULT>(answer);
}

POINT LineCentre(HWND list, int index)
{
    RECT line = {};
    if (Ask(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&line)) == LB_ERR)
        ADD_FAILURE() << "the list has no line " << index;
    return {(line.left + line.right) / 2, (line.top + line.bottom) / 2};
}

HWND FirstCheckBox(HWND dialog)
{
    for (HWND button : ChildrenOfClass(dialog, L"Button")) {
        const LONG kind = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE)
            return button;
    }
    return nullptr;
}

// The clicks are mouse messages posted at a line; the cursor itself is still
// elsewhere, or just moved. A list box that holds the mouse after a button
// press follows the cursor: a move from where the cursor was would select
// another line between press and release. The lists of the dialogs under test
// therefore take no moves of the real mouse.
LRESULT CALLBACK NoCursorMoves(int code, WPARAM removal, LPARAM data)
{
    auto* msg = reinterpret_cast<MSG*>(data);
    if (code == HC_ACTION && msg->message == WM_MOUSEMOVE && ClassName(msg->hwnd) == L"ListBox")
        msg->message = WM_NULL;
    return CallNextHookEx(nullptr, code, removal, data);
}

HWND ListOf(HWND dialog)
{
    const std::vector<HWND> lists = ChildrenOfClass(dialog, L"ListBox");
    if (lists.empty())
        return nullptr;
    static std::mutex lock;
    static std::map<DWORD, HHOOK> hooks;
    const DWORD thread = GetWindowThreadProcessId(lists.front(), nullptr);
    std::lock_guard<std::mutex> guard(lock);
    if (!hooks.count(thread))
        hooks[thread] = SetWindowsHookExW(WH_GETMESSAGE, NoCursorMoves, nullptr, thread);
    return lists.front();
}

} // namespace

std::vector<std::wstring> ListLines(HWND list)
{
    std::vector<std::wstring> lines;
    const LRESULT count = Ask(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = Ask(list, LB_GETTEXTLEN, i, 0);
        std::wstring line(length > 0 ? length + 1 : 1, L'\0');
        Ask(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&line[0]));
        line.resize(length > 0 ? length : 0);
        lines.push_back(line);
    }
    return lines;
}

int ListSelection(HWND list)
{
    return static_cast<int>(Ask(list, LB_GETCURSEL, 0, 0));
}

void ClickLine(HWND list, int index)
{
    const POINT at = LineCentre(list, index);
    PostMouse(list, WM_LBUTTONDOWN, at.x, at.y);
    PostMouse(list, WM_LBUTTONUP, at.x, at.y);
}

void DoubleClickLine(HWND list, int index)
{
    const POINT at = LineCentre(list, index);
    // The toolkit takes a double-click only where the cursor points at a line
    // (the message's position, which a posted message takes from the cursor).
    POINT screen = at;
    ClientToScreen(list, &screen);
    // A double-click ends both dialogs. Under a heavily loaded desktop a
    // posted double-click was seen to go by unnoticed, once in many runs: it is
    // given again (three times at the most); a dialog that ignores
    // double-clicks still fails every time.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SetCursorPos(screen.x, screen.y);
        WaitUntil(
            [&] {
                POINT now = {};
                return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
            },
            2000, "the cursor to point at the line");
        PostMouse(list, WM_LBUTTONDOWN, at.x, at.y);
        PostMouse(list, WM_LBUTTONUP, at.x, at.y);
        PostMouse(list, WM_LBUTTONDBLCLK, at.x, at.y);
        PostMouse(list, WM_LBUTTONUP, at.x, at.y);
        for (int waited = 0; waited < 5000 && IsWindow(list); waited += 50)
            Sleep(50);
        if (!IsWindow(list))
            return;
        std::fprintf(stderr, "the double-click on line %d went by unnoticed (attempt %d)\n", index, attempt + 1);
    }
}

bool IsChecked(HWND checkBox)
{
    return Ask(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::wstring FromUtf8(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

void SelectionCall::Start(std::function<uint32_t()> call, const std::wstring& title)
{
    m_call.reset(new AsyncCall<uint32_t>(std::move(call)));
    dialog = WaitForWindow(title);
    if (!dialog)
        return;
    list = ListOf(dialog);
    ok = Control(dialog, kYesOrOk);
}

SelectionCall::~SelectionCall()
{
    if (m_taken || !m_call)
        return;
    if (HWND cancel = dialog ? Control(dialog, kNo) : nullptr)
        Click(cancel);
    else if (dialog && IsWindow(dialog))
        CloseBox(dialog);
    m_call->Wait();
}

uint32_t SelectionCall::Status()
{
    m_taken = true;
    const uint32_t status = m_call->Get();
    EXPECT_FALSE(IsWindow(dialog)) << "the dialog outlives its request";
    return status;
}

bool SelectionCall::EndsWithin(int milliseconds)
{
    return m_taken || m_call->Wait(milliseconds);
}

TokenSelection::TokenSelection(std::vector<TokenListEntry> entries, const std::wstring& title)
    : m_entries(std::move(entries))
{
    m_args = {m_entries.empty() ? nullptr : m_entries.data(), static_cast<uint32_t>(m_entries.size())};
    Start([this] { return KV(DLG_ShowTokenSelectionDialog)(&m_args, &chosen); }, title);
}

std::wstring DigitalIdTitle(const std::wstring& title)
{
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring name(path.data(), length);
    name = name.substr(name.find_last_of(L'\\') + 1);
    return title + L" (" + name + L")";
}

DigitalIdSelection::DigitalIdSelection(DigitalIdRequest request) : m_request(std::move(request))
{
    m_args = {m_request.records.empty() ? nullptr : m_request.records.data(),
              static_cast<uint32_t>(m_request.records.size()),
              m_request.defaultIndex,
              m_request.directoryName,
              m_request.showAlwaysUse ? 1u : 0u,
              m_request.autoSelect ? 1u : 0u};
    Start([this] { return KV(DLG_ShowDigitalIDSelection)(&m_args, &result); }, DigitalIdTitle(m_request.title));
    if (!dialog)
        return;
    cancel = Control(dialog, kNo);
    alwaysUse = FirstCheckBox(dialog);
}

// Static texts in creation order: the heading, "Valid From: ", its value,
// "Valid To: ", its value, the directory label, the directory name, the UPN
// label.
std::vector<std::wstring> DigitalIdSelection::Texts() const
{
    std::vector<std::wstring> texts;
    for (const std::wstring& text : StaticTexts(dialog))
        texts.push_back(Displayed(text));
    return texts;
}

std::wstring DigitalIdSelection::ValidFrom() const
{
    const auto texts = Texts();
    return texts.size() > 2 ? texts[2] : std::wstring();
}

std::wstring DigitalIdSelection::ValidTo() const
{
    const auto texts = Texts();
    return texts.size() > 4 ? texts[4] : std::wstring();
}

std::wstring DigitalIdSelection::Directory() const
{
    const auto texts = Texts();
    return texts.size() > 6 ? texts[6] : std::wstring();
}

} // namespace seltest
