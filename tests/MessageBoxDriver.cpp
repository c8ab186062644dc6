/*
 * Runs an export that shows a message box and plays the user who ends it. RunBox starts the call
 * through Async, because it returns only once the box has ended, then waits for the box, reads it
 * into a ShownBox, lets the check look at it, ends it and collects the status. The other functions
 * are those steps, usable on their own.
 */
#include "MessageBoxDriver.h"

#include "Async.h"

#include <gtest/gtest.h>

namespace kvtest {

std::wstring Displayed(const std::wstring& native)
{
    std::wstring shown;
    // "&Yes && no" becomes "Yes & no": a doubled '&' is taken as a pair, and a single one is
    // dropped, even at the end.
    for (size_t i = 0; i < native.size(); ++i) {
        if (native[i] != L'&') {
            shown += native[i];
        } else if (i + 1 < native.size() && native[i + 1] == L'&') {
            shown += L'&';
            ++i;
        }
    }
    return shown;
}

ShownBox ReadBox(HWND window)
{
    ShownBox box;
    box.window = window;
    // Without a window the box stays empty, which callers recognise by its null window.
    if (!window)
        return box;
    box.title = Text(window);
    const std::vector<std::wstring> texts = StaticTexts(window);
    // The first static text is taken as the message; the count lets a test notice further ones.
    box.texts = texts.size();
    if (!texts.empty())
        box.message = Displayed(texts.front());
    for (HWND button : ChildrenOfClass(window, L"Button"))
        box.buttons.push_back(Text(button));
    box.yesOrOk = Control(window, kYesOrOk);
    box.no = Control(window, kNo);
    for (HWND child : ChildrenOfClass(window, L"Static")) {
        // The type bits tell picture statics from text ones; if there are several pictures, the
        // last one is kept.
        const LONG kind = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
        if (kind == SS_BITMAP || kind == SS_ICON)
            box.icon = PictureOf(child);
    }
    return box;
}

ShownBox WaitForBox(const std::wstring& title, int milliseconds)
{
    return ReadBox(WaitForWindow(title, milliseconds));
}

void Photograph(const ShownBox& box, const std::string& name)
{
    // Repaints the box and its children before returning, so that the picture does not show a
    // half-drawn box.
    RedrawWindow(box.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle(box.window);
    Sleep(200);
    Screenshot(name);
}

const char* Name(Ending ending)
{
    switch (ending) {
    case Ending::Yes: return "Yes";
    case Ending::No: return "No";
    case Ending::Ok: return "OK";
    case Ending::Escape: return "Escape";
    case Ending::Enter: return "Enter";
    case Ending::CloseBox: return "close box";
    }
    return "?";
}

void EndBox(const ShownBox& box, Ending ending)
{
    switch (ending) {
    case Ending::Yes:
    case Ending::Ok:
        // A failed assertion returns from this function at once, leaving the box open.
        ASSERT_NE(box.yesOrOk, nullptr) << "the box has no " << Name(ending) << " button";
        Click(box.yesOrOk);
        break;
    case Ending::No:
        ASSERT_NE(box.no, nullptr) << "the box has no No button";
        Click(box.no);
        break;
    case Ending::Escape:
        PressRealKey(box.window, VK_ESCAPE);
        break;
    case Ending::Enter: {
        // Enter goes to the focused control, as from a keyboard, and to the box itself only if
        // nothing has the focus.
        HWND focus = FocusOf(box.window);
        PressKey(focus ? focus : box.window, VK_RETURN);
        break;
    }
    case Ending::CloseBox:
        CloseBox(box.window);
        break;
    }
}

uint32_t RunBox(const std::function<uint32_t()>& call, const std::wstring& title, Ending ending,
                const std::function<void(const ShownBox&)>& check)
{
    auto pending = Async(call);
    const ShownBox box = WaitForBox(title);
    if (!box.window)
        return 0xDEADu;
    // The check has to run while the box is still open, as it may use the window handles.
    if (check)
        check(box);
    EndBox(box, ending);
    // Waits for the export to return; only then must the window be gone.
    const uint32_t status = pending.Get();
    EXPECT_FALSE(IsWindow(box.window)) << "the box outlives its request";
    return status;
}

} // namespace kvtest
