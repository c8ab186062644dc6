// The masked PIN field as the user meets it in the PIN entry dialog: it only
// ever shows mask characters, edits at the caret (the word-deleting shortcuts
// and Shift+DELETE too), and refuses the clipboard and its shortcuts, the
// context menu, selections by mouse or Shift, and text put in by other ways,
// while the PIN handed back stays what the mask shows.
#include "pin_driver.h"

#include <richedit.h>

using namespace kvtest;
using namespace pintest;

namespace {

// A field that takes any PIN of up to 64 bytes.
PinRequest AnyPin()
{
    PinRequest request;
    request.minLen = 0;
    request.maxLen = 64;
    return request;
}

void ReplaceSelection(HWND field, const std::wstring& text)
{
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    Settle(field);
}

// One step of a scenario and the state of the field it leaves.
struct Step {
    const char* what;
    std::function<void(PinSession&)> act;
    const char* state; // as FieldState describes it
};

std::function<void(PinSession&)> Typing(const wchar_t* text)
{
    return [=](PinSession& s) { s.Type(text); };
}

std::function<void(PinSession&)> Pressing(UINT key, bool shift = false, bool ctrl = false)
{
    return [=](PinSession& s) { s.Press(key, shift, ctrl); };
}

std::function<void(PinSession&)> Selecting(long from, long to)
{
    return [=](PinSession& s) { SendMessageW(s.field, EM_SETSEL, from, to); };
}

// Runs the steps in a field that takes any PIN, compares the state after each
// with the expected one, and the PIN that OK hands back at the end.
void ExpectSteps(const std::vector<Step>& steps, const char* pin)
{
    std::vector<std::string> expected;
    for (const Step& step : steps)
        expected.push_back(std::string(step.what) + ": " + step.state);
    const Transcript run = RunCaretScenario(AnyPin(), [&](PinSession& session, std::vector<std::string>& notes) {
        for (const Step& step : steps) {
            step.act(session);
            notes.push_back(std::string(step.what) + ": " + FieldState(session));
        }
    });
    EXPECT_EQ(run.notes, expected);
    EXPECT_EQ(run.status, KVDLG1_OK);
    EXPECT_EQ(run.pin, Utf8(pin));
}

} // namespace

TEST(SecureTextControl, ShowsOnlyMaskCharacters)
{
    PinSession session(AnyPin());
    ASSERT_TRUE(session.Opened());
    session.Type(L"1234");
    EXPECT_EQ(NativeText(session.field), std::wstring(4, kMask));
    EXPECT_EQ(session.Caret(), 4);
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("1234"));
}

TEST(SecureTextControl, BackAndDeleteEditAtTheCaret)
{
    ExpectSteps({{"type 123456", Typing(L"123456"), "masks 6, caret 6"},
                 {"Left", Pressing(VK_LEFT), "masks 6, caret 5"},
                 {"Left", Pressing(VK_LEFT), "masks 6, caret 4"},
                 {"BACK removes the 4", Pressing(VK_BACK), "masks 5, caret 3"},
                 {"DELETE removes the 5", Pressing(VK_DELETE), "masks 4, caret 3"},
                 {"type 7 at the caret", Typing(L"7"), "masks 5, caret 4"},
                 {"HOME", Pressing(VK_HOME), "masks 5, caret 0"},
                 {"BACK at the start", Pressing(VK_BACK), "masks 5, caret 0"},
                 {"DELETE removes the 1", Pressing(VK_DELETE), "masks 4, caret 0"},
                 {"END", Pressing(VK_END), "masks 4, caret 4"},
                 {"DELETE at the end", Pressing(VK_DELETE), "masks 4, caret 4"},
                 {"select 3 and 7", Selecting(1, 3), "masks 4, selection 1-3"},
                 {"typing replaces them", Typing(L"8"), "masks 3, caret 2"},
                 {"select 2 and 8", Selecting(0, 2), "masks 3, selection 0-2"},
                 {"BACK removes them", Pressing(VK_BACK), "masks 1, caret 0"}},
                "6");
}

TEST(SecureTextControl, ACharacterBeyondTheBasicPlaneIsOneCharacter)
{
    ExpectSteps({{"type 1, U+1F600, 2", Typing(L"1\xD83D\xDE00" L"2"), "masks 3, caret 3"},
                 {"Left", Pressing(VK_LEFT), "masks 3, caret 2"},
                 {"BACK removes both halves", Pressing(VK_BACK), "masks 2, caret 1"}},
                "12");
}

TEST(SecureTextControl, UnpairedSurrogatesNeverReachThePin)
{
    PinSession session(AnyPin());
    ASSERT_TRUE(session.Opened());
    // A first half followed by no second half, and a second half on its own.
    session.Type(L"\xD83D" L"1\xDE00" L"2\xD83D");
    EXPECT_EQ(session.Masks(), 2u);
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("12"));
}

TEST(SecureTextControl, ClipboardAndUndoChangeNothing)
{
    PinSession session(AnyPin());
    ASSERT_TRUE(session.Opened());
    session.Type(L"1234");
    ASSERT_TRUE(SetClipboardText(L"clipboard"));
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    auto key = [&](UINT vk, bool shift, bool ctrl) { return [=, &session] { session.Press(vk, shift, ctrl); }; };
    auto message = [&](UINT msg) { return [=, &session] { SendMessageW(session.field, msg, 0, 0); }; };
    const Case cases[] = {
        // The characters that the shortcuts make, as a character message alone.
        {"character of Ctrl+A", [&] { session.Type(L"\x01"); }},
        {"character of Ctrl+C", [&] { session.Type(L"\x03"); }},
        {"character of Ctrl+V", [&] { session.Type(L"\x16"); }},
        {"character of Ctrl+X", [&] { session.Type(L"\x18"); }},
        {"character of Ctrl+Z", [&] { session.Type(L"\x1A"); }},
        // The shortcuts as keys.
        {"Ctrl+V", key('V', false, true)},
        {"Shift+INSERT", key(VK_INSERT, true, false)},
        {"Ctrl+C", key('C', false, true)},
        {"Ctrl+INSERT", key(VK_INSERT, false, true)},
        {"Ctrl+X", key('X', false, true)},
        {"Ctrl+Z", key('Z', false, true)},
        {"Ctrl+A", key('A', false, true)},
        // What a menu or another program would ask of the control.
        {"paste", message(WM_PASTE)},
        {"copy", message(WM_COPY)},
        {"cut", message(WM_CUT)},
        {"undo", message(EM_UNDO)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageW(session.field, EM_SETSEL, 1, 3);
        c.act();
        Settle(session.field);
        EXPECT_EQ(session.Masks(), 4u);
        EXPECT_EQ(ClipboardText(), L"clipboard");
    }
    session.Press(VK_END);
    session.Type(L"5");
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("12345"));
}

TEST(SecureTextControl, RefusedControlCharacterPutsTheCaretAtTheEnd)
{
    PinSession session(AnyPin());
    ASSERT_TRUE(session.Opened());
    session.Type(L"1234");
    SendMessageW(session.field, EM_SETSEL, 1, 3);
    session.Type(L"\x01");
    EXPECT_EQ(session.Masks(), 4u);
    EXPECT_EQ(session.Caret(), 4);
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("1234"));
}

TEST(SecureTextControl, TextPutInByOtherWaysIsThrownAway)
{
    struct Case {
        const char* what;
        std::wstring text;
    };
    // What an input method's composition or a drop would put into the native text.
    const Case cases[] = {
        {"plain text", L"abc"},
        {"mask characters", std::wstring(3, kMask)},
        {"a single mask character", std::wstring(1, kMask)},
    };
    PinSession session(AnyPin());
    ASSERT_TRUE(session.Opened());
    session.Type(L"1234");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageW(session.field, EM_SETSEL, 2, 2);
        ReplaceSelection(session.field, c.text);
        EXPECT_EQ(session.Masks(), 4u);
    }
    // Replacing mask characters with fewer of them must not lose typed ones.
    SendMessageW(session.field, EM_SETSEL, 0, 3);
    ReplaceSelection(session.field, std::wstring(1, kMask));
    EXPECT_EQ(session.Masks(), 4u);
    session.Press(VK_END);
    session.Type(L"5");
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("12345"));
}

TEST(SecureTextControl, MouseSelectsNothingAndOpensNoMenu)
{
    PinSession session(AnyPin());
    ASSERT_TRUE(session.Opened());
    session.Type(L"1234");
    RECT client = {};
    GetClientRect(session.field, &client);
    const int y = client.bottom / 2;
    const size_t windows = TopWindows().size();
    struct Case {
        const char* what;
        std::vector<UINT> messages;
    };
    const Case cases[] = {
        {"right click", {WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"middle click", {WM_MBUTTONDOWN, WM_MBUTTONUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (UINT message : c.messages)
            PostMouse(session.field, message, 10, y);
        EXPECT_EQ(TopWindows().size(), windows) << "a menu or another window opened";
        const TextSelection selection = Selection(session.field);
        EXPECT_EQ(selection.from, selection.to) << "the mouse selected mask characters";
        EXPECT_EQ(session.Masks(), 4u);
    }
    // A drag from the start to the end selects nothing either, also where a move
    // comes without the button's flag, as the system sends one while the field
    // holds the mouse when a window comes or goes under the pointer.
    PostMouse(session.field, WM_LBUTTONDOWN, 2, y);
    PostMessageW(session.field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right / 2, y));
    PostMessageW(session.field, WM_MOUSEMOVE, 0, MAKELPARAM(client.right * 3 / 4, y));
    PostMessageW(session.field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right - 2, y));
    PostMouse(session.field, WM_LBUTTONUP, client.right - 2, y);
    const TextSelection selection = Selection(session.field);
    EXPECT_EQ(selection.from, selection.to) << "the drag selected mask characters";
    EXPECT_EQ(session.ClickOk(), KVDLG1_OK);
    EXPECT_EQ(session.Bytes(), Utf8("1234"));
}

// Keys with Shift or Ctrl held.

TEST(SecureTextControl, ShiftWithArrowsSelectsNothing)
{
    ExpectSteps({{"type 1234", Typing(L"1234"), "masks 4, caret 4"},
                 {"Shift+Left", Pressing(VK_LEFT, true), "masks 4, caret 4"},
                 {"Shift+HOME", Pressing(VK_HOME, true), "masks 4, caret 4"},
                 {"Left", Pressing(VK_LEFT), "masks 4, caret 3"},
                 {"Shift+Right", Pressing(VK_RIGHT, true), "masks 4, caret 3"},
                 {"Shift+END", Pressing(VK_END, true), "masks 4, caret 3"}},
                "1234");
}

TEST(SecureTextControl, DeletingShortcutsKeepThePinAndTheMaskInStep)
{
    ExpectSteps({{"type 123456", Typing(L"123456"), "masks 6, caret 6"},
                 {"Left", Pressing(VK_LEFT), "masks 6, caret 5"},
                 {"Left", Pressing(VK_LEFT), "masks 6, caret 4"},
                 {"Ctrl+BACK removes everything before the caret", Pressing(VK_BACK, false, true), "masks 2, caret 0"},
                 {"Ctrl+BACK at the start", Pressing(VK_BACK, false, true), "masks 2, caret 0"},
                 {"Right", Pressing(VK_RIGHT), "masks 2, caret 1"},
                 {"Ctrl+DELETE removes everything after the caret", Pressing(VK_DELETE, false, true),
                  "masks 1, caret 1"},
                 {"Shift+DELETE at the end", Pressing(VK_DELETE, true), "masks 1, caret 1"},
                 {"type 7", Typing(L"7"), "masks 2, caret 2"},
                 {"Left", Pressing(VK_LEFT), "masks 2, caret 1"},
                 {"Shift+DELETE removes the character after the caret", Pressing(VK_DELETE, true),
                  "masks 1, caret 1"},
                 {"HOME", Pressing(VK_HOME), "masks 1, caret 0"},
                 {"type 8", Typing(L"8"), "masks 2, caret 1"}},
                "85");
}
