// Shutting the library down while one of its dialogs is open, through the
// exports: DLG_Finalize from another thread, and unloading with FreeLibrary.
// The dialog ends as cancelled and goes, the waiting caller gets its failure
// value with its buffer untouched, the GUI thread ends by itself within the
// join, nothing of a partly typed PIN is left in the process's memory, and the
// library serves again.
#include "LoaderLock.h"
#include "MessageBoxDriver.h"
#include "ThreadEnd.h"
#include "changepin_driver.h"
#include "pin_driver.h"
#include "unblock_driver.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

using namespace kvtest;
using namespace pintest;

namespace {

// Far above the 300 ms join, far below a hang.
constexpr int kShutdownBoundMs = 10000;

// A PIN that only the library holds in clear. The test keeps it masked, so that
// its own copy never matches a search of memory, and types it one character at
// a time, as the keyboard delivers it.
class HiddenPin {
public:
    explicit HiddenPin(size_t length)
    {
        std::random_device seed;
        std::mt19937 random(seed());
        for (size_t i = 0; i < length; ++i) {
            // Digits and small letters, worked out rather than taken from a table
            // of them that the memory would hold.
            const unsigned pick = random() % 36;
            const char c = static_cast<char>(pick < 10 ? '0' + pick : 'a' + (pick - 10));
            m_masked.push_back(static_cast<uint8_t>(c ^ kMaskByte));
        }
    }

    size_t Size() const { return m_masked.size(); }

    void TypeInto(HWND field) const
    {
        for (size_t i = 0; i < m_masked.size(); ++i)
            TypeText(field, std::wstring(1, static_cast<wchar_t>(At(i))));
    }

    struct Copies {
        bool utf16 = false;
        bool utf8 = false;
    };

    // Searches every committed, readable page of the process for the PIN as
    // UTF-16 and as UTF-8 (for these characters, their bytes themselves).
    Copies FindInMemory() const
    {
        Copies found;
        const size_t n = m_masked.size();
        const size_t overlap = 2 * n;
        // The chunk buffer is a region of its own, left out of the search.
        constexpr size_t kChunk = 1 << 20;
        auto* chunk = static_cast<uint8_t*>(VirtualAlloc(nullptr, kChunk, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!chunk) {
            ADD_FAILURE() << "no memory for the search";
            return found;
        }
        SYSTEM_INFO system = {};
        GetSystemInfo(&system);
        auto* address = static_cast<uint8_t*>(system.lpMinimumApplicationAddress);
        MEMORY_BASIC_INFORMATION region = {};
        while (address < system.lpMaximumApplicationAddress &&
               VirtualQuery(address, &region, sizeof region) == sizeof region) {
            auto* base = static_cast<uint8_t*>(region.BaseAddress);
            auto* end = base + region.RegionSize;
            if (Readable(region) && base != chunk) {
                for (uint8_t* at = base; at < end;) {
                    const size_t want = std::min<size_t>(kChunk, end - at);
                    SIZE_T read = 0;
                    if (ReadProcessMemory(GetCurrentProcess(), at, chunk, want, &read) && read != 0)
                        Search(chunk, read, &found);
                    at += (at + want >= end || want <= overlap) ? want : want - overlap;
                }
            }
            if (end <= address)
                break;
            address = end;
        }
        SecureZeroMemory(chunk, kChunk);
        VirtualFree(chunk, 0, MEM_RELEASE);
        return found;
    }

private:
    static constexpr uint8_t kMaskByte = 0x5A;

    uint8_t At(size_t i) const { return static_cast<uint8_t>(m_masked[i] ^ kMaskByte); }

    static bool Readable(const MEMORY_BASIC_INFORMATION& region)
    {
        const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        return region.State == MEM_COMMIT && (region.Protect & readable) &&
               !(region.Protect & (PAGE_GUARD | PAGE_NOACCESS));
    }

    void Search(const uint8_t* data, size_t size, Copies* found) const
    {
        const size_t n = m_masked.size();
        const uint8_t first = At(0);
        for (const uint8_t* p = data; size >= n && (p = static_cast<const uint8_t*>(
                                                            std::memchr(p, first, data + size - p - n + 1)));
             ++p) {
            bool utf8 = true;
            for (size_t k = 1; k < n && utf8; ++k)
                utf8 = p[k] == At(k);
            found->utf8 = found->utf8 || utf8;
            if (p + 2 * n <= data + size) {
                bool utf16 = true;
                for (size_t k = 0; k < n && utf16; ++k)
                    utf16 = p[2 * k] == At(k) && p[2 * k + 1] == 0;
                found->utf16 = found->utf16 || utf16;
            }
        }
    }

    std::vector<uint8_t> m_masked;
};

void ExpectNoCopyLeft(const HiddenPin& pin)
{
    const HiddenPin::Copies left = pin.FindInMemory();
    EXPECT_FALSE(left.utf16) << "a UTF-16 copy of the typed PIN is left in memory";
    EXPECT_FALSE(left.utf8) << "a UTF-8 copy of the typed PIN is left in memory";
}

// A PIN dialog whose rules the typed part does not meet yet.
PinRequest LongPin(PinExport call = PinExport::Pin)
{
    PinRequest request;
    request.call = call;
    request.minLen = 12;
    request.maxLen = 16;
    return request;
}

std::string Translated(decltype(&DLG_GetTranslationUTF8) translate, const char* msgid)
{
    char buffer[64] = {};
    uint64_t size = sizeof buffer;
    if (translate(msgid, buffer, &size) != 0)
        return "(translation failed)";
    return buffer;
}

// Window classes the toolkit registers for the library as its dialogs need
// them; a library that is unloaded must leave none of them registered.
std::vector<std::wstring> RegisteredClasses(HMODULE module)
{
    std::vector<std::wstring> registered;
    for (const wchar_t* name : {L"wxWindowNR", L"wxWindow", L"wxDisplayHiddenWindow", L"wxTLWHiddenParent"}) {
        WNDCLASSEXW info = {};
        info.cbSize = sizeof info;
        if (GetClassInfoExW(module, name, &info))
            registered.push_back(name);
    }
    return registered;
}

// Frees the library until it is unloaded; true when it is no longer loaded.
bool FreeUntilUnloaded(HMODULE module)
{
    while (FreeLibrary(module) && GetModuleHandleW(L"kvdlg1.dll")) {
    }
    return GetModuleHandleW(L"kvdlg1.dll") == nullptr;
}

// The same on a thread of its own.
AsyncCall<bool> Unload(HMODULE module)
{
    return Async([module] { return FreeUntilUnloaded(module); });
}

// Nothing of the window or its children is left to paint (waits at most the
// given time).
void WaitUntilPainted(HWND window, int milliseconds)
{
    auto painted = [window] {
        if (GetUpdateRect(window, nullptr, FALSE))
            return false;
        for (HWND child : Children(window))
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
                return false;
        return true;
    };
    for (int waited = 0; !painted() && waited < milliseconds; waited += 10)
        Sleep(10);
}

// Unloads the library on a thread of its own that holds the loader from before
// the unload, as the loader itself does while the library goes: meanwhile the
// dialog repaints and the mouse moves over it for the first time, as they may
// for a user looking at it. Whatever the dialog's thread then does that needs
// the loader waits until the unload is over.
AsyncCall<bool> UnloadWhileInUse(HMODULE module, HWND dialog)
{
    return Async([module, dialog] {
        LoaderHold loader;
        PostMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        WaitUntilPainted(dialog, 1000);
        return FreeUntilUnloaded(module);
    });
}

// A dialog shown through the exports of a library loaded for it, and what its
// caller is told once the library is gone: a modal dialog's caller waits in
// it; a PIN-pad prompt's caller has its handle already.
struct DialogCall {
    const char* what;
    const wchar_t* title;
    uint32_t (*call)(HMODULE module);
    uint32_t told;
};

uint32_t AskUnlockToken(HMODULE module)
{
    auto ask = reinterpret_cast<decltype(&DLG_ShowUnlockTokenDialog)>(
        GetProcAddress(module, "DLG_ShowUnlockTokenDialog"));
    return ask ? ask() : 0xDEAD;
}

uint32_t EnterPin(HMODULE module)
{
    auto show = reinterpret_cast<decltype(&DLG_ShowPinDialog)>(GetProcAddress(module, "DLG_ShowPinDialog"));
    const PinDialogArgs args = {"Token", 4, 8, 1, 0, 0};
    uint8_t data[16] = {};
    PinBuffer buffer = {data, sizeof data};
    return show ? show(&args, &buffer) : 0xDEAD;
}

// 1 when a prompt came.
uint32_t ShowPinPadPrompt(HMODULE module)
{
    auto show = reinterpret_cast<decltype(&DLG_PinPadShowVerificationDialog)>(
        GetProcAddress(module, "DLG_PinPadShowVerificationDialog"));
    PinPadHandle handle = nullptr;
    return show && show(&handle, true) && handle ? 1 : 0;
}

// DLG_Finalize from a thread of its own while the dialog is open; the dialog's
// GUI thread must then end by itself within the join, taking the dialog along.
void FinalizeAndExpectACleanEnd(HWND dialog)
{
    const DWORD gui = GetWindowThreadProcessId(dialog, nullptr);
    ASSERT_NE(gui, 0u);
    auto finalize = Async([] {
        KV(DLG_Finalize)();
        return true;
    });
    ASSERT_TRUE(finalize.Get(kShutdownBoundMs)) << "DLG_Finalize hangs";
    EXPECT_TRUE(EndedByItself(gui)) << "the GUI thread was terminated instead of ending";
    EXPECT_FALSE(IsWindow(dialog)) << "the dialog outlived DLG_Finalize";
}

} // namespace

TEST(FinalizeWithADialogOpen, ThePinDialogEndsAndItsTypedPinIsGone)
{
    const struct {
        const char* what;
        PinExport call;
    } dialogs[] = {{"PIN entry", PinExport::Pin}, {"signature PIN", PinExport::Legal}};
    for (const auto& d : dialogs) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(d.what) + ", round " + std::to_string(round));
            PinSession session(LongPin(d.call));
            ASSERT_TRUE(session.Opened());
            const HiddenPin pin(10);
            pin.TypeInto(session.field);
            ASSERT_EQ(session.Masks(), pin.Size());
            EXPECT_FALSE(session.OkEnabled()) << "the PIN is only partly typed";
            ASSERT_TRUE(pin.FindInMemory().utf16) << "the search does not see what the field holds";

            FinalizeAndExpectACleanEnd(session.dialog);
            EXPECT_EQ(session.Result(), KVDLG1_E_NOT_DELIVERED);
            EXPECT_TRUE(session.Untouched());
            ExpectNoCopyLeft(pin);

            const std::string msgid = "after round " + std::to_string(round);
            EXPECT_EQ(Translated(KV(DLG_GetTranslationUTF8), msgid.c_str()), msgid);
        }
        PinSession next(LongPin(d.call));
        ASSERT_TRUE(next.Opened()) << "no new dialog after the last round";
        EXPECT_EQ(next.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

TEST(FinalizeWithADialogOpen, TheChallengeResponseDialogEndsAndItsNewPinIsGone)
{
    unblocktest::CrRequest request;
    request.minPinLength = 12;
    request.maxPinLength = 16;
    request.pinCapacity = 16;
    unblocktest::CrSession session(request);
    ASSERT_TRUE(session.Opened());
    const HiddenPin pin(10);
    pin.TypeInto(session.newPin);
    pin.TypeInto(session.confirm);
    ASSERT_EQ(session.Masks(session.confirm), pin.Size());
    ASSERT_TRUE(pin.FindInMemory().utf16) << "the search does not see what the fields hold";

    FinalizeAndExpectACleanEnd(session.dialog);
    EXPECT_EQ(session.Result(), KVDLG1_E_NOT_DELIVERED);
    EXPECT_TRUE(session.Untouched());
    ExpectNoCopyLeft(pin);
    EXPECT_EQ(Translated(KV(DLG_GetTranslationUTF8), "after the unblock"), "after the unblock");
}

TEST(FinalizeWithADialogOpen, ThePolicedChangeDialogEndsAndItsCodesAreGone)
{
    // Every local check runs on what is typed, so its copies were made too.
    changepintest::Policy policy;
    policy.Distance();
    policy.Classes();
    policy.record.checks |= 8;
    policy.Characters("#");
    changepintest::ChangeRequest request = changepintest::Policed(&policy.source, 12, 16);
    changepintest::ChangeSession session(request);
    ASSERT_TRUE(session.Opened());
    const HiddenPin old(10), fresh(10);
    old.TypeInto(session.fields[changepintest::kFirst]);
    fresh.TypeInto(session.fields[changepintest::kNew]);
    fresh.TypeInto(session.fields[changepintest::kConfirm]);
    ASSERT_EQ(session.Masks(changepintest::kConfirm), fresh.Size());
    ASSERT_TRUE(fresh.FindInMemory().utf16) << "the search does not see what the fields hold";

    FinalizeAndExpectACleanEnd(session.dialog);
    EXPECT_EQ(session.Result(), KVDLG1_E_NOT_DELIVERED);
    EXPECT_TRUE(session.Untouched());
    ExpectNoCopyLeft(old);
    ExpectNoCopyLeft(fresh);
    EXPECT_EQ(Translated(KV(DLG_GetTranslationUTF8), "after the change"), "after the change");
}

TEST(FinalizeWithADialogOpen, AMessageBoxEnds)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto call = Async([] { return KV(DLG_ShowUnlockTokenDialog)(); });
        const ShownBox box = WaitForBox(L"Question");
        ASSERT_NE(box.window, nullptr);

        FinalizeAndExpectACleanEnd(box.window);
        EXPECT_EQ(call.Get(), KVDLG1_E_NOT_DELIVERED);

        const std::string msgid = "box round " + std::to_string(round);
        EXPECT_EQ(Translated(KV(DLG_GetTranslationUTF8), msgid.c_str()), msgid);
    }
    auto call = Async([] { return KV(DLG_ShowUnlockTokenDialog)(); });
    const ShownBox box = WaitForBox(L"Question");
    ASSERT_NE(box.window, nullptr) << "no new box after the last round";
    EndBox(box, Ending::No);
    EXPECT_EQ(call.Get(), KVDLG1_E_NOT_CONFIRMED);
}

// The library is unloaded and loaded again: the test support's handle and
// addresses are not used after the unload.
TEST(UnloadWithADialogOpen, TheDialogEndsAndAReloadServes)
{
    PinSession session(LongPin());
    ASSERT_TRUE(session.Opened());
    const HiddenPin pin(10);
    pin.TypeInto(session.field);
    ASSERT_EQ(session.Masks(), pin.Size());
    const HWND dialog = session.dialog;
    HANDLE gui = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(dialog, nullptr));
    ASSERT_NE(gui, nullptr);

    HMODULE module = Library();
    const std::vector<std::wstring> classes = RegisteredClasses(module);
    ASSERT_FALSE(classes.empty()) << "none of the toolkit's window classes is registered while a dialog is up";
    ASSERT_TRUE(Unload(module).Get(kShutdownBoundMs)) << "the library is still loaded";
    EXPECT_EQ(session.Result(), KVDLG1_E_NOT_DELIVERED);
    EXPECT_TRUE(session.Untouched());
    EXPECT_FALSE(IsWindow(dialog)) << "the dialog outlived the library";
    EXPECT_EQ(WaitForSingleObject(gui, kShutdownBoundMs), WAIT_OBJECT_0) << "the GUI thread outlived the library";
    CloseHandle(gui);
    // The toolkit was cleaned up to its end, under the loader lock the unload holds.
    EXPECT_TRUE(RegisteredClasses(module).empty()) << "a window class of the unloaded library is still registered";
    ExpectNoCopyLeft(pin);

    // Loaded again, the library starts from nothing: it translates and shows a dialog.
    HMODULE again = LoadLibraryW(L"kvdlg1.dll");
    ASSERT_NE(again, nullptr);
    auto translate =
        reinterpret_cast<decltype(&DLG_GetTranslationUTF8)>(GetProcAddress(again, "DLG_GetTranslationUTF8"));
    auto showPin = reinterpret_cast<decltype(&DLG_ShowPinDialog)>(GetProcAddress(again, "DLG_ShowPinDialog"));
    auto finalize = reinterpret_cast<decltype(&DLG_Finalize)>(GetProcAddress(again, "DLG_Finalize"));
    ASSERT_TRUE(translate && showPin && finalize);
    EXPECT_EQ(Translated(translate, "reloaded"), "reloaded");

    const PinDialogArgs args = {"Token", 4, 8, 1, 0, 0};
    uint8_t data[16] = {};
    PinBuffer buffer = {data, sizeof data};
    auto call = Async([&] { return showPin(&args, &buffer); });
    const HWND shown = WaitForWindow(L"Enter PIN");
    ASSERT_NE(shown, nullptr) << "no dialog after the reload";
    Click(Control(shown, 5101));
    EXPECT_EQ(call.Get(), KVDLG1_E_NOT_CONFIRMED);
    finalize();
    FreeLibrary(again);
}

// Unloaded while the dialog is up and in use, round after round with the
// library loaded again: the waiting caller is told that nothing was answered,
// and the GUI thread ends the dialog and cleans the toolkit up by itself. It
// can do so only without the loader, which the unloading thread holds; a GUI
// thread cut off while it waits for the loader would leave the loader's lock
// counting it.
TEST(UnloadWithADialogOpen, TheCallerIsNotAnsweredAndTheToolkitCleansUpEveryRound)
{
    // The mouse rests away from the dialogs until the unload moves it over one.
    SetCursorPos(0, 0);
    const DialogCall dialogs[] = {{"question box", L"Question", AskUnlockToken, KVDLG1_E_NOT_DELIVERED},
                                  {"PIN dialog", L"Enter PIN", EnterPin, KVDLG1_E_NOT_DELIVERED},
                                  {"PIN-pad prompt", L"PinPad", ShowPinPadPrompt, 1}};
    for (const DialogCall& d : dialogs) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(d.what) + ", round " + std::to_string(round));
            HMODULE module = LoadLibraryW(L"kvdlg1.dll");
            ASSERT_NE(module, nullptr);
            auto call = Async([&d, module] { return d.call(module); });
            const HWND dialog = WaitForWindow(d.title);
            ASSERT_NE(dialog, nullptr);
            ASSERT_FALSE(RegisteredClasses(module).empty()) << "no window class of the toolkit is registered";
            Settle(dialog);

            ASSERT_TRUE(UnloadWhileInUse(module, dialog).Get(kShutdownBoundMs)) << "the library is still loaded";
            EXPECT_EQ(call.Get(kShutdownBoundMs), d.told);
            EXPECT_FALSE(IsWindow(dialog)) << "the dialog outlived the library";
            EXPECT_TRUE(RegisteredClasses(module).empty())
                << "a window class of the unloaded library is still registered";
            EXPECT_TRUE(LoaderLockIsFree()) << "a thread was cut off while it waited for the loader";
        }
    }
}
