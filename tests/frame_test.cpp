// The frame through the exported interface: the export table, the function
// table, the parent-window parameter, null arguments, shut-down and load.
#include "Async.h"
#include "ChildProcess.h"
#include "Library.h"
#include "Ui.h"

#include <tlhelp32.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace kvtest;

namespace {

// The 53 names in byte order; a name's ordinal is its position from 1.
const char* const kExportNames[] = {
    "DLG_AskChangeTransportPIN", "DLG_AskEarlyUnexpirePin", "DLG_AuthFailRetryDialog", "DLG_EnrolFailRetryDialog",
    "DLG_Finalize", "DLG_GetFunctionList", "DLG_GetLocale", "DLG_GetParameter", "DLG_GetTranslationUTF16",
    "DLG_GetTranslationUTF8", "DLG_HideKeyGenerationProgressDialog", "DLG_HideSupertokenDlg",
    "DLG_PinPadHideDialog", "DLG_PinPadKeyboardInputAccept", "DLG_PinPadKeyboardInputAddChar",
    "DLG_PinPadKeyboardInputCancel", "DLG_PinPadKeyboardInputClearChars", "DLG_PinPadKeyboardInputDelChar",
    "DLG_PinPadKeyboardInputNextPin", "DLG_PinPadKeyboardInputShouldAbort", "DLG_PinPadKeyboardInputTimeout",
    "DLG_PinPadShowLegalNoPinVerificationDialog", "DLG_PinPadShowLegalVerificationDialog",
    "DLG_PinPadShowModificationDialog", "DLG_PinPadShowNoPinVerificationDialog",
    "DLG_PinPadShowVerificationDialog", "DLG_SetParameter", "DLG_ShowCRUnblockFailed", "DLG_ShowChangePinDialog",
    "DLG_ShowChangePolicedPinDialog", "DLG_ShowChangeTransportPIN", "DLG_ShowConfirmDeleteCertificate",
    "DLG_ShowDigitalIDSelection", "DLG_ShowKeyGenerationProgressDialog", "DLG_ShowLegalPinDialog",
    "DLG_ShowLegalPinDialogEx", "DLG_ShowLockedDialog", "DLG_ShowPUKIsLocked", "DLG_ShowPinDialog",
    "DLG_ShowPinDialogEx", "DLG_ShowSelectUnblockMethod", "DLG_ShowSupertokenAuthDlg", "DLG_ShowSupertokenEnrolDlg",
    "DLG_ShowSupertokenError", "DLG_ShowTokenSelectionDialog", "DLG_ShowUnblockThroughCR",
    "DLG_ShowUnblockThroughPUK", "DLG_ShowUnlockTokenDialog", "DLG_UpdateSuperTokenEnrolDlg", "DllMain", "InitApp",
    "QuitApp", "TestApp",
};

// The function table's order.
const char* const kTableOrder[] = {
    "DLG_ShowPinDialog", "DLG_ShowLockedDialog", "DLG_GetTranslationUTF8", "DLG_GetFunctionList",
    "DLG_ShowTokenSelectionDialog", "DLG_GetTranslationUTF16", "DLG_GetLocale", "DLG_ShowSupertokenAuthDlg",
    "DLG_ShowSupertokenEnrolDlg", "DLG_HideSupertokenDlg", "DLG_AuthFailRetryDialog", "DLG_EnrolFailRetryDialog",
    "DLG_UpdateSuperTokenEnrolDlg", "DLG_ShowSupertokenError", "DLG_ShowKeyGenerationProgressDialog",
    "DLG_HideKeyGenerationProgressDialog", "DLG_ShowPinDialogEx", "DLG_ShowLegalPinDialog",
    "DLG_ShowLegalPinDialogEx", "DLG_ShowConfirmDeleteCertificate", "DLG_ShowDigitalIDSelection",
    "DLG_ShowUnlockTokenDialog", "DLG_AskChangeTransportPIN", "DLG_ShowSelectUnblockMethod",
    "DLG_ShowUnblockThroughPUK", "DLG_ShowUnblockThroughCR", "DLG_ShowChangeTransportPIN", "DLG_ShowCRUnblockFailed",
    "DLG_ShowPUKIsLocked", "DLG_PinPadShowVerificationDialog", "DLG_PinPadShowModificationDialog",
    "DLG_PinPadHideDialog", "DLG_PinPadKeyboardInputNextPin", "DLG_PinPadKeyboardInputCancel",
    "DLG_PinPadKeyboardInputTimeout", "DLG_PinPadKeyboardInputAccept", "DLG_PinPadKeyboardInputAddChar",
    "DLG_PinPadKeyboardInputDelChar", "DLG_PinPadKeyboardInputClearChars", "DLG_PinPadKeyboardInputShouldAbort",
    "DLG_Finalize", "DLG_SetParameter", "DLG_GetParameter", "DLG_PinPadShowLegalVerificationDialog",
    "DLG_PinPadShowNoPinVerificationDialog", "DLG_PinPadShowLegalNoPinVerificationDialog",
    "DLG_AskEarlyUnexpirePin", "DLG_ShowChangePinDialog", "DLG_ShowChangePolicedPinDialog",
};

// Threads of this process.
std::vector<DWORD> ProcessThreads()
{
    std::vector<DWORD> threads;
    // A thread snapshot covers the whole system whatever process ID is passed, hence the filter on
    // the owner below.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    // Thread32First fails unless dwSize is set beforehand, and the list would then be empty.
    entry.dwSize = sizeof entry;
    for (BOOL ok = Thread32First(snapshot, &entry); ok; ok = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

// Asks the library for a translation, which also starts its service if none is running; the
// lifetime tests use it for that. The msgids used here have no translation and come back
// unchanged, so a caller can recognise its own answer. A null out drops the text.
uint32_t Translate(const char* msgid, std::string* out)
{
    // Zeroed, so a refused call that writes nothing gives an empty string and not leftover stack
    // bytes.
    char buffer[256] = {};
    // Goes in as the capacity of the buffer, 256 bytes.
    uint64_t size = sizeof buffer;
    const uint32_t status = KV(DLG_GetTranslationUTF8)(msgid, buffer, &size);
    if (out)
        *out = buffer;
    return status;
}

} // namespace

TEST(ExportTable, HoldsTheNamesWithOrdinalsInByteOrder)
{
    // A module handle is the address where the image is mapped, so the headers can be read in
    // place. The offsets found in them are relative to this base.
    auto* base = reinterpret_cast<const BYTE*>(Library());
    ASSERT_NE(base, nullptr);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    // The structure used here fits 64-bit images only. In a 32-bit image the data directories lie
    // elsewhere, so the test must stop before reading them.
    ASSERT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    // Asserted and not just expected, because the loop below uses this count to index
    // kExportNames, which has 53 entries.
    ASSERT_EQ(exports->NumberOfNames, 53u);
    ASSERT_EQ(exports->NumberOfFunctions, 53u);
    EXPECT_EQ(exports->Base, 1u);
    auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    // Runs parallel to the names. Its entries count from 0 without the base, so the first name has
    // 0 here and the ordinal 0 + 1 = 1.
    auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* name = reinterpret_cast<const char*>(base + names[i]);
        // Byte order puts capitals before small letters: DLG_ShowCRUnblockFailed comes before
        // DLG_ShowChangePinDialog because 'R' is less than 'h'. A new export therefore shifts the
        // ordinals of the names sorted after it.
        EXPECT_STREQ(name, kExportNames[i]);
        EXPECT_EQ(ordinals[i] + exports->Base, i + 1) << name;
        // Callers may link by number or by name, and both must lead to the same function.
        EXPECT_EQ(GetProcAddress(Library(), MAKEINTRESOURCEA(i + 1)), GetProcAddress(Library(), name)) << name;
    }
    // Two names for one function, so calling QuitApp is the same as calling DLG_Finalize.
    EXPECT_EQ(GetProcAddress(Library(), "QuitApp"), GetProcAddress(Library(), "DLG_Finalize"));
}

TEST(FunctionTable, StartsWith14AndListsTheExportsInOrder)
{
    const KVDLG1_FUNCTION_LIST* table = KV(DLG_GetFunctionList)();
    ASSERT_NE(table, nullptr);
    // A second call returns the same table, not a fresh copy.
    EXPECT_EQ(table, KV(DLG_GetFunctionList)());
    EXPECT_EQ(table->tableVersion, 14u);
    // Steps over the version by its own size, so the first function pointer must follow it without
    // padding. From there the table is read as a plain array of pointers.
    auto* entries = reinterpret_cast<void* const*>(&table->tableVersion + 1);
    // The table has 49 entries: the 53 exports without DllMain, InitApp, QuitApp and TestApp.
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(entries[i], reinterpret_cast<void*>(ExportAddress(kTableOrder[i]))) << kTableOrder[i];
    // Reads one entry through its named member, at index 40 of the order. This ties the declared
    // structure to the positions checked above; a member added or lost before it would show here.
    EXPECT_EQ(reinterpret_cast<void*>(table->Finalize), reinterpret_cast<void*>(ExportAddress("DLG_Finalize")));
    // The table is never written: it lies in read-only memory.
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_NE(VirtualQuery(table, &info, sizeof info), 0u);
    // Constants may lie in a read-only data section or be merged into the code section, so both
    // protections are accepted.
    EXPECT_TRUE(info.Protect == PAGE_READONLY || info.Protect == PAGE_EXECUTE_READ) << info.Protect;
}

TEST(Parameters, OtherIdsAndSizesAreRefusedWithoutStartingTheService)
{
    // Counted before the calls, as a started service would add one thread.
    const size_t before = ProcessThreads().size();
    HWND window = GetDesktopWindow();
    // One thing is wrong at a time: first the id with the right size, then the right id with 4 and
    // 16 bytes in place of the 8 of a window handle. DLG_GetParameter is refused even with id 0
    // and size 8.
    EXPECT_EQ(KV(DLG_SetParameter)(1, window, 8), 87u);
    EXPECT_EQ(KV(DLG_SetParameter)(0, window, 4), 87u);
    EXPECT_EQ(KV(DLG_SetParameter)(0, window, 16), 87u);
    EXPECT_EQ(KV(DLG_GetParameter)(0, &window, 8), 87u);
    EXPECT_EQ(KV(DLG_GetParameter)(1, nullptr, 0), 87u);
    EXPECT_EQ(ProcessThreads().size(), before) << "a GUI thread was started";
}

TEST(Parameters, OnlyStandardControlsOfThisProcessBecomeTheParent)
{
    // Windows of the caller's own thread, as a caller would pass them.
    WNDCLASSW callerClass = {};
    callerClass.lpfnWndProc = DefWindowProcW;
    callerClass.lpszClassName = L"CallerMainWindow";
    RegisterClassW(&callerClass);
    HWND top = CreateWindowExW(0, L"CallerMainWindow", L"caller", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top, nullptr, nullptr,
                                nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | BS_PUSHBUTTON, 0, 30, 100, 20, top, nullptr,
                                  nullptr, nullptr);
    // Despite the variable's name this is a system control class. Windows compares class names
    // without regard to case, so the mixed spelling must be accepted too.
    HWND custom = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD, 0, 60, 100, 20, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top && edit && button && custom);
    // Id and size are right in every call below, so only the window itself decides: 0 when it is
    // taken, 8 when it is not, and not the 87 of a bad id or size.
    const auto set = [](HWND window) { return KV(DLG_SetParameter)(0, window, sizeof window); };

    EXPECT_EQ(set(edit), 0u);
    EXPECT_EQ(set(button), 0u);
    EXPECT_EQ(set(custom), 0u);
    EXPECT_EQ(set(edit), 0u) << "the same window again";
    // This window belongs to the process but is no standard control, so belonging to the process
    // is not enough.
    EXPECT_EQ(set(top), 8u) << "a top-level window";
    EXPECT_EQ(set(GetDesktopWindow()), 8u) << "a window of another process";
    EXPECT_EQ(set(nullptr), 8u);
    EXPECT_EQ(set(reinterpret_cast<HWND>(0x12345678)), 8u) << "no window at all";

    // The caller's windows stay the caller's: alive, with their own procedures.
    EXPECT_TRUE(IsWindow(edit));
    // The control must still belong to the thread that created it, and setting and reading its
    // text must still work.
    EXPECT_EQ(GetWindowThreadProcessId(edit, nullptr), GetCurrentThreadId());
    WCHAR text[16] = {};
    SetWindowTextW(edit, L"still mine");
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"still mine");
    // Shuts down after edit was accepted as the parent, the case in which the library could take
    // the caller's window down with it.
    KV(DLG_Finalize)();
    EXPECT_TRUE(IsWindow(edit)) << "shutting down destroyed the caller's window";
    SetWindowTextW(edit, L"after");
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"after");
    // Destroys the three child controls as well. It has to run on the thread that created the
    // window, which is this one.
    DestroyWindow(top);
}

TEST(NullArguments, AreRefusedWithTheFailureValueAndShowNothing)
{
    uint8_t byte = 0;
    PinBuffer pin = {nullptr, 4}; // a capacity without a buffer
    // A usable buffer for the cases in which another argument is the bad one.
    PinBuffer fine = {&byte, 1};
    const PinDialogArgs args = {"token", 4, 8, 1, 0, 0};
    const PinDialogArgsEx argsEx = {"token", 4, 8, 0, 3, 3};
    ChangePinArgs change = {};
    char c = 0;
    // Only the old PIN's buffer is missing here, and only the new one's in the next, so each half
    // has to be checked by itself.
    ChangePinOutput changeNoOld = {nullptr, 4, &c, 1};
    ChangePinOutput changeNoNew = {&c, 1, nullptr, 4};
    CRUnblockArgs cr = {};
    CRUnblockOutput crNoResponse = {nullptr, 8, &c, 1};
    // A null array with a count of 2 is what should be refused. The next one pairs null with a
    // count of 0, so that the missing chosen is what its case is about.
    TokenListArgs noEntries = {nullptr, 2};
    TokenListArgs tokens = {nullptr, 0};
    uint64_t chosen = 0;
    DigitalIdArgs noRecords = {nullptr, 1, 0, nullptr, 0, 0};
    DigitalIdResult result = {};
    uint32_t method = 0, index = 0;
    const uint32_t codes[] = {0};
    uint64_t size = 8;
    char buffer[8];

    struct Case {
        const char* what;
        uint32_t status;
    };
    // The calls run while this array is being filled, in the order written. One that wrongly
    // opened its dialog would wait here for a user, and the test would not reach the checks.
    const Case cases[] = {
        {"ShowPinDialog args", KV(DLG_ShowPinDialog)(nullptr, &fine)},
        {"ShowPinDialog pin", KV(DLG_ShowPinDialog)(&args, nullptr)},
        {"ShowPinDialog data", KV(DLG_ShowPinDialog)(&args, &pin)},
        {"ShowPinDialogEx", KV(DLG_ShowPinDialogEx)(&argsEx, nullptr)},
        {"ShowLegalPinDialog", KV(DLG_ShowLegalPinDialog)(nullptr, &fine)},
        {"ShowLegalPinDialogEx", KV(DLG_ShowLegalPinDialogEx)(nullptr, &fine)},
        {"ShowChangePinDialog", KV(DLG_ShowChangePinDialog)(nullptr, &changeNoOld)},
        {"ShowChangePinDialog old", KV(DLG_ShowChangePinDialog)(&change, &changeNoOld)},
        {"ShowChangePolicedPinDialog new", KV(DLG_ShowChangePolicedPinDialog)(&change, &changeNoNew)},
        {"ShowChangeTransportPIN", KV(DLG_ShowChangeTransportPIN)(&change, nullptr)},
        {"ShowUnblockThroughPUK", KV(DLG_ShowUnblockThroughPUK)(nullptr, nullptr)},
        {"ShowUnblockThroughCR", KV(DLG_ShowUnblockThroughCR)(&cr, &crNoResponse)},
        {"ShowTokenSelectionDialog entries", KV(DLG_ShowTokenSelectionDialog)(&noEntries, &chosen)},
        {"ShowTokenSelectionDialog chosen", KV(DLG_ShowTokenSelectionDialog)(&tokens, nullptr)},
        {"ShowDigitalIDSelection records", KV(DLG_ShowDigitalIDSelection)(&noRecords, &result)},
        {"ShowDigitalIDSelection result", KV(DLG_ShowDigitalIDSelection)(nullptr, &result)},
        {"ShowSelectUnblockMethod method", KV(DLG_ShowSelectUnblockMethod)(0, codes, 1, nullptr, &index)},
        {"ShowSelectUnblockMethod index", KV(DLG_ShowSelectUnblockMethod)(0, codes, 1, &method, nullptr)},
        {"ShowSupertokenAuthDlg", KV(DLG_ShowSupertokenAuthDlg)(nullptr)},
        {"ShowSupertokenEnrolDlg", KV(DLG_ShowSupertokenEnrolDlg)(nullptr)},
        {"GetTranslationUTF8 size", KV(DLG_GetTranslationUTF8)("x", buffer, nullptr)},
        {"GetTranslationUTF8 buffer", KV(DLG_GetTranslationUTF8)("x", nullptr, &size)},
        {"GetTranslationUTF16 size", KV(DLG_GetTranslationUTF16)(L"x", nullptr, &size)},
        {"GetLocale size", KV(DLG_GetLocale)(nullptr, nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, 0x80003000u) << c.what;
    // Tested apart from the table because it answers with a truth value and not with a status.
    EXPECT_FALSE(KV(DLG_PinPadShowVerificationDialog)(nullptr, true));
    // Both translation functions got this variable in refused calls, so 8 shows that neither of
    // them touched it.
    EXPECT_EQ(size, 8u) << "a refused call wrote the size";
    EXPECT_EQ(chosen, 0u);
    EXPECT_EQ(method, 0u);
    EXPECT_TRUE(TopWindows().empty()) << "a refused call showed a window";
}

TEST(Lifetime, FinalizeStopsTheGuiThreadAndANewCallStartsAnother)
{
    std::string text;
    // Must be counted while no service runs, otherwise the first translation adds no thread and
    // the check for idle + 1 fails.
    const size_t idle = ProcessThreads().size();
    ASSERT_EQ(Translate("Hello", &text), 0u);
    EXPECT_EQ(ProcessThreads().size(), idle + 1) << "one GUI thread";
    for (int round = 0; round < 3; ++round) {
        KV(DLG_Finalize)();
        // Waits for the count to drop and does not read it just once, since the thread may still
        // be listed for a moment after the call returns.
        EXPECT_TRUE(WaitUntil([&] { return ProcessThreads().size() == idle; }, 2000, "the GUI thread to end"));
        KV(DLG_Finalize)(); // no service: nothing happens
        // Another shut-down with nothing left to stop, this time through the other exported name.
        KV(QuitApp)();
        // Has to succeed for the next round to have a service to stop. Three rounds show that
        // stopping and starting can be repeated.
        ASSERT_EQ(Translate("Hello again", &text), 0u) << "round " << round;
        EXPECT_EQ(text, "Hello again");
    }
    EXPECT_NE(KV(InitApp)(), nullptr);
    // Repeated calls hand out the same pointer.
    EXPECT_EQ(KV(InitApp)(), KV(InitApp)());
}

TEST(Lifetime, ManyCallersAtOnceAllGetTheirAnswers)
{
    constexpr int kCallers = 32;
    // The threads only count their failures, and the test thread checks the sum at the end.
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back([i, &wrong] {
            for (int n = 0; n < 20; ++n) {
                // Every one of the 32 * 20 = 640 requests has its own text, so an answer delivered
                // to the wrong caller is noticed and not only a lost one.
                const std::string msgid = "caller " + std::to_string(i) + " request " + std::to_string(n);
                std::string text;
                if (Translate(msgid.c_str(), &text) != 0 || text != msgid)
                    ++wrong;
            }
        });
    // Joined before the count is read, and before the variable the threads refer to goes out of
    // scope.
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Lifetime, FinalizeWhileCallersWaitLeavesNoneHanging)
{
    constexpr int kCallers = 32;
    // A request cut off by the shut-down may be refused with 0x80003000. Any other status, or a
    // success with the wrong text, counts as wrong.
    std::atomic<int> answered{0}, refused{0}, wrong{0};
    std::atomic<bool> stop{false};
    std::vector<AsyncCall<int>> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back([i, &answered, &refused, &wrong, &stop] {
            for (int n = 0; !stop; ++n) {
                const std::string msgid = std::to_string(i) + "/" + std::to_string(n);
                std::string text;
                const uint32_t status = Translate(msgid.c_str(), &text);
                if (status == 0 && text == msgid)
                    ++answered;
                else if (status == 0x80003000u)
                    ++refused;
                else
                    ++wrong;
            }
            return 0;
        });
    // Gives the callers time to get going, so that the first shut-down meets requests under way.
    // The 50 ms after each round let them start the service again before the next one.
    Sleep(200);
    for (int round = 0; round < 5; ++round) {
        KV(DLG_Finalize)();
        Sleep(50);
    }
    // Must come before the Get calls, because the callers loop until they see it.
    stop = true;
    for (auto& caller : callers)
        caller.Get(5000);
    EXPECT_EQ(wrong.load(), 0);
    // The refused calls are not checked, since how many there are depends on timing. Some answers
    // are required, or the test would pass with every call refused.
    EXPECT_GT(answered.load(), 0);
    std::string text;
    // The last shut-down may have left no service, and a new call must still get one.
    EXPECT_EQ(Translate("after", &text), 0u);
}

TEST(Lifetime, FreeLibraryShutsTheServiceDown)
{
    const size_t idle = ProcessThreads().size();
    std::string text;
    ASSERT_EQ(Translate("before", &text), 0u);
    // Makes sure that the service is running, so the unloading below has a thread to stop.
    ASSERT_EQ(ProcessThreads().size(), idle + 1);
    HMODULE module = Library();
    const auto start = GetTickCount();
    // FreeLibrary drops one reference at a time and several may be held, so it repeats until the
    // module is gone or a call fails. GetModuleHandleW adds no reference of its own.
    while (FreeLibrary(module) && GetModuleHandleW(L"kvdlg1.dll")) {
    }
    EXPECT_EQ(GetModuleHandleW(L"kvdlg1.dll"), nullptr);
    // The difference of two unsigned tick counts stays right even when the counter wraps between
    // them.
    EXPECT_LT(GetTickCount() - start, 2000u) << "unloading took too long";
    EXPECT_TRUE(WaitUntil([&] { return ProcessThreads().size() == idle; }, 2000, "the GUI thread to end"));

    // Loaded again, the library starts from nothing and works.
    HMODULE again = LoadLibraryW(L"kvdlg1.dll");
    ASSERT_NE(again, nullptr);
    // Fetched from the new handle, since addresses taken before the unload are no longer valid.
    // The declared function supplies the type for the cast.
    auto translate = reinterpret_cast<decltype(&DLG_GetTranslationUTF8)>(GetProcAddress(again, "DLG_GetTranslationUTF8"));
    char buffer[16] = {};
    uint64_t size = sizeof buffer;
    EXPECT_EQ(translate("again", buffer, &size), 0u);
    EXPECT_STREQ(buffer, "again");
    // Stops the service of the newly loaded copy, so that its thread does not outlive the test.
    reinterpret_cast<decltype(&DLG_Finalize)>(GetProcAddress(again, "DLG_Finalize"))();
}

TEST(Lifetime, TheProcessEndsWhileTheServiceRuns)
{
    // The same test plays both parts: the parent skips this block and runs the program again as a
    // child, which goes in here and does not come back out.
    if (IsChild("exit")) {
        std::string text;
        Translate("started", &text);
        // Callers still waiting when the process ends.
        for (int i = 0; i < 4; ++i)
            std::thread([] {
                // Loops without an end and is detached, so the process has to finish while these
                // calls are still coming in.
                for (;;) {
                    std::string t;
                    Translate("busy", &t);
                }
            }).detach();
        // Lets the threads reach the library before the process ends.
        Sleep(100);
        // ExitProcess stops the other threads before it tells the libraries. From then on, a
        // library waiting for its GUI thread to answer would hang.
        ExitProcess(7);
    }
    // The 7 can only come from reaching ExitProcess: a normal test run ends with 0 or 1, and a
    // crash with some other code.
    EXPECT_EQ(RunChild("Lifetime.TheProcessEndsWhileTheServiceRuns", "exit", 20000), 7);
}
