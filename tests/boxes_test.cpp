// The question, error and token-locked boxes through their exports: what each
// shows, the buttons it has and what each way of ending it returns. English:
// the process runs in no language of the catalog.
#include "Async.h"
#include "Library.h"
#include "MessageBoxDriver.h"

#include <atomic>
#include <functional>

using namespace kvtest;

namespace {

using BoxCall = std::function<uint32_t()>;

// Keeps the export call as a function, so that nothing is shown until RunBox is given it. The
// title also decides which buttons are expected.
struct TextCase {
    const char* what;
    BoxCall call;
    const wchar_t* title;
    std::wstring message;
};

// Has to agree with the arguments of the ConfirmDelete row below: the application, the two names,
// the two dates and the token label all come from there. Both ampersands stay single, neither
// doubled nor dropped.
const std::wstring kDeleteText =
    L"The application Mail & Co is trying to delete a certificate:\n\n"
    L"Issued To: Alice\n"
    L"Issued By: Root CA\n\n"
    L"Valid From: 2024-01-01\n"
    L"Valid To: 2026-01-01\n\n"
    L"From the token with label \"My & Token\"\n\n"
    L"Do you wish to allow this?";

// A row titled "Question" is expected to have Yes and No and is ended with Yes. Any other title is
// treated as an error box with OK alone, so a row with a third title would be checked as one of
// those.
const TextCase kTexts[] = {
    {"UnlockToken", [] { return KV(DLG_ShowUnlockTokenDialog)(); }, L"Question",
     L"This token is locked, would you like to unlock it?"},
    {"ChangeTransportPin", [] { return KV(DLG_AskChangeTransportPIN)(); }, L"Question",
     L"This token still has a transport PIN.\nWould you like to change it?"},
    {"EarlyUnexpire", [] { return KV(DLG_AskEarlyUnexpirePin)(14); }, L"Question",
     L"The PIN on this token is about to expire in 14 days.\nWould you like to change it now ?"},
    {"ConfirmDelete",
     [] {
         // The token label is the first argument and the application the second, while the text
         // names the application first. Swapping them still compiles, as both are narrow strings.
         return KV(DLG_ShowConfirmDeleteCertificate)("My & Token", "Mail & Co", L"Alice", L"Root CA", L"2024-01-01",
                                                     L"2026-01-01");
     },
     L"Question", kDeleteText},
    {"CrUnblockFailed", [] { return KV(DLG_ShowCRUnblockFailed)(); }, L"Error",
     L"Off-line PIN unlock of your token failed!\nThe response to the presented challenge was incorrect!\n\n"
     L"Repeated unlock failures may permanently lock your token!"},
    {"PukIsLocked", [] { return KV(DLG_ShowPUKIsLocked)(); }, L"Error", L"PUK locked!"},
};

} // namespace

TEST(Boxes, ShowTheirTextsTitlesAndButtons)
{
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.what);
        // The title is wrapped in a wstring because comparing it with the literal directly would
        // compare two addresses.
        const bool question = std::wstring(c.title) == L"Question";
        RunBox(c.call, c.title, question ? Ending::Yes : Ending::Ok, [&](const ShownBox& box) {
            EXPECT_EQ(box.message, c.message);
            EXPECT_EQ(box.texts, 1u) << "one static text holds the whole message";
            if (question) {
                EXPECT_EQ(box.buttons, (std::vector<std::wstring>{L"&Yes", L"&No"}));
            } else {
                EXPECT_EQ(box.buttons, (std::vector<std::wstring>{L"&OK"}));
                // The driver reports a button the box lacks as null, so this also holds that an
                // error box offers no way to refuse.
                EXPECT_EQ(box.no, nullptr);
            }
            EXPECT_TRUE(IsDefaultButton(box.yesOrOk)) << "Yes or OK is the default button";
            // The focus may settle a little after the box can be found, so it is polled and not
            // read once.
            WaitUntil([&] { return FocusOf(box.window) == box.yesOrOk; }, 2000, "the focus on Yes or OK");
            Photograph(box, std::string("box-") + c.what);
        });
    }
}

// The icons are copied out of the callbacks because each box is gone once its RunBox returns. The
// error box has to run before the token-locked one, whose callback compares against its picture.
TEST(Boxes, QuestionAndErrorIconsDiffer)
{
    Picture question, error;
    RunBox([] { return KV(DLG_ShowUnlockTokenDialog)(); }, L"Question", Ending::No,
           [&](const ShownBox& box) { question = box.icon; });
    RunBox([] { return KV(DLG_ShowCRUnblockFailed)(); }, L"Error", Ending::Ok,
           [&](const ShownBox& box) { error = box.icon; });
    RunBox([] { return KV(DLG_ShowLockedDialog)("t"); }, L"Token locked", Ending::Ok,
           [&](const ShownBox& box) { EXPECT_EQ(box.icon, error) << "token locked is an error"; });
    // An icon that failed to load would also differ from a loaded one, so both widths are checked
    // before the inequality can mean anything.
    EXPECT_GT(question.width, 0);
    EXPECT_GT(error.width, 0);
    EXPECT_NE(question, error);
}

TEST(Boxes, ComposedTextsTakeCallerTextsAsGiven)
{
    struct Case {
        const char* what;
        BoxCall call;
        std::wstring message;
    };
    // The day count is put in as a signed 32-bit number without special cases: 0 and 1 keep the
    // plural "days", and 0x80000000 comes out as -2147483648. An empty field leaves the blanks and
    // quotes around it in place, hence the two spaces in "application  is".
    const Case cases[] = {
        {"no days", [] { return KV(DLG_AskEarlyUnexpirePin)(0); },
         L"The PIN on this token is about to expire in 0 days.\nWould you like to change it now ?"},
        {"one day has no singular", [] { return KV(DLG_AskEarlyUnexpirePin)(1); },
         L"The PIN on this token is about to expire in 1 days.\nWould you like to change it now ?"},
        {"2^31 days are signed", [] { return KV(DLG_AskEarlyUnexpirePin)(0x80000000u); },
         L"The PIN on this token is about to expire in -2147483648 days.\nWould you like to change it now ?"},
        {"empty fields end their lines at the separator",
         [] { return KV(DLG_ShowConfirmDeleteCertificate)("", "", L"", L"", L"", L""); },
         L"The application  is trying to delete a certificate:\n\nIssued To: \nIssued By: \n\nValid From: \n"
         L"Valid To: \n\nFrom the token with label \"\"\n\nDo you wish to allow this?"},
        {"null fields read as empty",
         [] { return KV(DLG_ShowConfirmDeleteCertificate)(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); },
         L"The application  is trying to delete a certificate:\n\nIssued To: \nIssued By: \n\nValid From: \n"
         L"Valid To: \n\nFrom the token with label \"\"\n\nDo you wish to allow this?"},
        {"UTF-8 decoded, wide fields as they are, formats not interpreted",
         [] {
             return KV(DLG_ShowConfirmDeleteCertificate)("Pr\xC3\xBC" "f %s", "B\xC3\xBCro %d", L"J\u00F6rg %n",
                                                         L"CA \u20AC", L"1.1.2024", L"31.12.2026");
         },
         L"The application B\u00FCro %d is trying to delete a certificate:\n\nIssued To: J\u00F6rg %n\n"
         L"Issued By: CA \u20AC\n\nValid From: 1.1.2024\nValid To: 31.12.2026\n\n"
         L"From the token with label \"Pr\u00FCf %s\"\n\nDo you wish to allow this?"},
        {"invalid UTF-8 reads as empty",
         [] { return KV(DLG_ShowConfirmDeleteCertificate)("\xFF\xFE", "\xC3", L"a", L"b", L"c", L"d"); },
         L"The application  is trying to delete a certificate:\n\nIssued To: a\nIssued By: b\n\nValid From: c\n"
         L"Valid To: d\n\nFrom the token with label \"\"\n\nDo you wish to allow this?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunBox(c.call, L"Question", Ending::No, [&](const ShownBox& box) { EXPECT_EQ(box.message, c.message); });
    }
}

// Only the end of the label is trimmed: " Two words\t\r\n" keeps its leading blank and loses the
// tab and line end. In the last row 0xC3 announces a continuation byte and 0x28 is none, so the
// whole label reads as empty, not just the bad part.
TEST(Boxes, TokenLockedNamesTheLabelWithoutTrailingWhiteSpace)
{
    struct Case {
        const char* label;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"MyToken   ", L"MyToken"},
        {" Two words\t\r\n", L" Two words"},
        {nullptr, L""},
        {"", L""},
        {"Salt & Pepper", L"Salt & Pepper"},
        {"%s%n%d", L"%s%n%d"},
        {"Gr\xC3\xBC\xC3\x9F" "e", L"Gr\u00FC\u00DFe"},
        {"bad \xC3\x28 UTF-8", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "(null)");
        // RunBox hands back what the export returned, so the outer comparison holds that OK gives
        // 0 for each label, the null and undecodable ones included.
        EXPECT_EQ(RunBox([&] { return KV(DLG_ShowLockedDialog)(c.label); }, L"Token locked", Ending::Ok,
                         [&](const ShownBox& box) {
                             EXPECT_EQ(box.message, L"The token \"" + std::wstring(c.name) +
                                                        L"\" is locked.\nPlease use the token manager to unlock "
                                                        L"it,\nor contact your system administrator.");
                             EXPECT_EQ(box.buttons, (std::vector<std::wstring>{L"&OK"}));
                         }),
                  0u);
    }
}

TEST(Boxes, StandOverTheCallersWindowWhileItsThreadWaits)
{
    // The caller's window lives on the calling thread, which waits in the
    // export and answers no window messages meanwhile.
    std::atomic<HWND> top{nullptr}, button{nullptr};
    std::atomic<LONG_PTR> styleAfter{0};
    LONG_PTR styleBefore = 0;
    const uint32_t status = RunBox(
        [&] {
            // The result is not looked at: if the test is repeated in one process, registering
            // fails because the class is still there, and the windows can be created all the same.
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.lpszClassName = L"BoxCallerWindow";
            RegisterClassW(&windowClass);
            // Both windows are created inside the call, so they belong to the thread that then
            // waits in the export. Created outside, they would belong to a thread that is not
            // blocked by it.
            top = CreateWindowExW(0, L"BoxCallerWindow", L"Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
            button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 30,
                                     top, nullptr, nullptr, nullptr);
            styleBefore = GetWindowLongPtrW(button, GWL_EXSTYLE);
            // The handle given is the child button's, yet the check expects the top-level window
            // as owner, because Windows lets only top-level windows own others. The copy is a
            // plain HWND, as the atomic cannot be passed in its place.
            HWND handle = button;
            // 0xBAD comes back as the status and fails the comparison with 0 at the end, which
            // tells a refused parameter from an answer of the box.
            if (KV(DLG_SetParameter)(0, handle, sizeof handle) != 0)
                return 0xBADu;
            const uint32_t answer = KV(DLG_AskChangeTransportPIN)();
            // Has to be read before the windows go: destroying the top window destroys the button
            // with it. DestroyWindow works only on the thread that created the window, so it is
            // called here and not after RunBox.
            styleAfter = GetWindowLongPtrW(button, GWL_EXSTYLE);
            DestroyWindow(top);
            return answer;
        },
        L"Question", Ending::Yes,
        [&](const ShownBox& box) { EXPECT_EQ(GetWindow(box.window, GW_OWNER), top.load()) << "owned by the caller"; });
    // Yes is reported as 0, so this also shows that the parameter was accepted.
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(styleAfter.load(), styleBefore) << "the caller's window was changed";
}
