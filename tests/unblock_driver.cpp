/*
 * Runs the library's two unblock dialogs for the tests and reads back what they show and return. A
 * session's constructor sets up the arguments, starts the export inside a ModalCall and then looks
 * up the controls. It returns early when no dialog came up, so Opened() has to be checked before
 * the controls are used. Input goes to the live windows, the call's result comes through the
 * ModalCall, and the output is then compared with the values it held before. The text panels of
 * both dialogs are read through the same helpers, and one beep counter serves the whole process.
 */
#include "unblock_driver.h"

#include "MessageBoxDriver.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace unblocktest {

namespace {

// Atomic because the library beeps on the thread that runs the dialog while a test reads the count
// on another.
std::atomic<unsigned> g_beeps{0};

// Has the signature and calling convention of MessageBeep, since the library calls it through the
// slot of that import. TRUE is what a successful beep returns.
BOOL WINAPI CountBeep(UINT)
{
    ++g_beeps;
    return TRUE;
}

// The library's import of MessageBeep is pointed at the counter.
void CountTheLibrarysBeeps()
{
    auto* base = reinterpret_cast<BYTE*>(kvtest::Library());
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    bool found = false;
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
         ++module) {
        // The case of a DLL name in an import table is not fixed, so "USER32.dll" has to match
        // too.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), "user32.dll") != 0)
            continue;
        // Two arrays of equal order: the first keeps the names of the imports, the second holds
        // the addresses the loader filled in. They are walked in step, so the name at position i
        // tells which function slot i calls.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name; its value is a number and must not be followed as
            // an offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "MessageBeep") != 0)
                continue;
            DWORD old = 0;
            // The page of the slot may be read-only, and writing to it would then fault. The old
            // protection is put back right after the write.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&CountBeep);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            found = true;
        }
    }
    // Without this check a missed import would leave the count at zero, and a test that expects
    // silence would pass for the wrong reason.
    EXPECT_TRUE(found) << "the library imports no MessageBeep";
}

// Keeps the windows whose parent is the given one, so that a static inside a panel is not taken
// for one of the dialog's own texts.
std::vector<HWND> DirectChildren(HWND window)
{
    std::vector<HWND> children;
    for (HWND child : kvtest::Children(window))
        if (GetParent(child) == window)
            children.push_back(child);
    return children;
}

// The toolkit's panels are windows of its own classes; the dialogs have no
// other such children.
bool IsPanel(HWND window)
{
    // rfind with position 0 can match at the start only, which makes this a test for a prefix:
    // "wxWindowNR" passes too.
    return kvtest::ClassName(window).rfind(L"wxWindow", 0) == 0;
}

} // namespace

unsigned Beeps()
{
    // The import is patched at the first call, once for the process. The count is not reset
    // between tests, so a test has to compare two readings.
    static std::once_flag once;
    std::call_once(once, CountTheLibrarysBeeps);
    return g_beeps.load();
}

std::vector<std::vector<std::wstring>> Panels(HWND dialog)
{
    std::vector<std::vector<std::wstring>> panels;
    for (HWND child : DirectChildren(dialog))
        if (IsPanel(child)) {
            std::vector<std::wstring> lines;
            for (const std::wstring& line : kvtest::StaticTexts(child))
                lines.push_back(kvtest::Displayed(line));
            panels.push_back(lines);
        }
    return panels;
}

// ---- DLG_ShowUnblockThroughCR ----------------------------------------------------

CrSession::CrSession(const CrRequest& request)
    : m_request(request), m_responseData(request.responseCapacity + 1, kUntouched),
      m_pinData(request.pinCapacity + 1, kUntouched)
{
    Beeps(); // counting from here on
    m_args.label = request.label;
    m_args.serial = request.serial;
    // The challenge is taken from the session's own copy, so the request may be a temporary. The
    // label and serial are passed on as plain pointers, and their texts must outlast the call.
    m_args.challenge = request.nullChallenge ? nullptr : m_request.challenge.data();
    m_args.challengeLength = request.lengthOverride != 0xFFFFFFFF
                                 ? request.lengthOverride
                                 : static_cast<uint32_t>(m_request.challenge.size());
    m_args.responseLength = request.responseLength;
    m_args.minPinLength = request.minPinLength;
    m_args.maxPinLength = request.maxPinLength;
    // Each buffer is one byte longer than the capacity the library is told. With a capacity of 8,
    // the byte at index 8 is a guard that shows a write past the end.
    m_out = {m_responseData.data(), request.responseCapacity, reinterpret_cast<char*>(m_pinData.data()),
             request.pinCapacity};
    // The lambda copies these pointers to the session's members, so the session must stay in place
    // while the call runs.
    CRUnblockArgs* args = &m_args;
    CRUnblockOutput* out = &m_out;
    m_call.reset(new kvtest::ModalCall([=] { return KV(DLG_ShowUnblockThroughCR)(args, out); }, request.title));
    dialog = m_call->Dialog();
    if (!dialog)
        return;
    const std::vector<HWND> fields = kvtest::ChildrenOfClass(dialog, L"RichEdit50W");
    EXPECT_EQ(fields.size(), 3u) << "fields in the dialog";
    // The fields are told apart by their position alone. With any other number of them the handles
    // stay null and Opened() is false.
    if (fields.size() == 3) {
        response = fields[0];
        newPin = fields[1];
        confirm = fields[2];
    }
    ok = kvtest::Control(dialog, 5100);
    cancel = kvtest::Control(dialog, 5101);
    EXPECT_TRUE(ok && cancel) << "the dialog's buttons 5100 and 5101";
    kvtest::Settle(dialog);
}

CrSession::~CrSession() = default;

std::vector<std::wstring> CrSession::Texts() const
{
    std::vector<std::wstring> texts;
    for (HWND child : DirectChildren(dialog))
        if (kvtest::ClassName(child) == L"Static") {
            // The type of a static control is a number in the low style bits, not a set of flags,
            // so it is masked out and compared whole. Icons and lines are passed over this way.
            const LONG kind = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
            if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
                kind == SS_LEFTNOWORDWRAP)
                texts.push_back(kvtest::Displayed(kvtest::Text(child)));
        }
    return texts;
}

std::vector<std::wstring> CrSession::PanelLines(size_t index) const
{
    const std::vector<std::vector<std::wstring>> panels = Panels(dialog);
    EXPECT_EQ(panels.size(), 2u) << "text panels in the dialog";
    // An empty panel has no child: the panels found are then fewer.
    return index < panels.size() ? panels[index] : std::vector<std::wstring>();
}

std::vector<std::wstring> CrSession::ChallengeLines() const
{
    return PanelLines(0);
}

std::vector<std::wstring> CrSession::SerialLines() const
{
    return PanelLines(1);
}

std::vector<bool> CrSession::RuleTicks() const
{
    return kvtest::RuleTicks(dialog, 4);
}

size_t CrSession::Masks(HWND field) const
{
    return kvtest::MaskCount(field);
}

uint32_t CrSession::Result()
{
    return m_call->Result();
}

uint32_t CrSession::ClickOk()
{
    return m_call->Click(5100);
}

uint32_t CrSession::ClickCancel()
{
    return m_call->Click(5101);
}

bool CrSession::StillOpen() const
{
    return m_call->StillOpen();
}

std::vector<uint8_t> CrSession::ResponseBytes() const
{
    // A length above the capacity is cut: with 12 reported for a capacity of 8, eight bytes are
    // returned and nothing past the buffer is read.
    const uint32_t length = std::min<uint32_t>(m_out.responseLength, m_request.responseCapacity);
    return std::vector<uint8_t>(m_responseData.begin(), m_responseData.begin() + length);
}

std::vector<uint8_t> CrSession::PinBytes() const
{
    const uint32_t length = std::min<uint32_t>(m_out.newPinLength, m_request.pinCapacity);
    return std::vector<uint8_t>(m_pinData.begin(), m_pinData.begin() + length);
}

bool CrSession::Untouched() const
{
    for (uint8_t byte : m_responseData)
        if (byte != kUntouched)
            return false;
    for (uint8_t byte : m_pinData)
        if (byte != kUntouched)
            return false;
    // The length fields go in holding the capacities, so unchanged means still equal to them. The
    // buffer pointers must be the same as well.
    return m_out.responseLength == m_request.responseCapacity && m_out.newPinLength == m_request.pinCapacity &&
           m_out.response == m_responseData.data() && m_out.newPin == reinterpret_cast<const char*>(m_pinData.data());
}

bool CrSession::TailsUntouched() const
{
    // Starts at the first byte the length does not count and runs through the guard byte. With
    // length 8 and capacity 8, index 8 alone is checked; a length beyond the buffer leaves nothing
    // to check.
    for (size_t i = std::min<size_t>(m_out.responseLength, m_responseData.size()); i < m_responseData.size(); ++i)
        if (m_responseData[i] != kUntouched)
            return false;
    for (size_t i = std::min<size_t>(m_out.newPinLength, m_pinData.size()); i < m_pinData.size(); ++i)
        if (m_pinData[i] != kUntouched)
            return false;
    return true;
}

// ---- DLG_ShowSelectUnblockMethod --------------------------------------------------

MethodSession::MethodSession(bool crOnly, const uint32_t* codes, uint32_t count, const wchar_t* title)
{
    // The lambda copies these pointers, and of the codes it copies the pointer only, so the
    // caller's array must last until the call ends.
    uint32_t* methodOut = &method;
    uint32_t* indexOut = &algorithmIndex;
    m_call.reset(new kvtest::ModalCall(
        [=] { return KV(DLG_ShowSelectUnblockMethod)(crOnly ? 1 : 0, codes, count, methodOut, indexOut); }, title));
    dialog = m_call->Dialog();
    if (!dialog)
        return;
    puk = kvtest::Control(dialog, 6402);
    offline = kvtest::Control(dialog, 6403);
    const std::vector<HWND> combos = kvtest::ChildrenOfClass(dialog, L"ComboBox");
    EXPECT_EQ(combos.size(), 1u) << "combo boxes in the dialog";
    combo = combos.empty() ? nullptr : combos.front();
    ok = kvtest::Control(dialog, 5100);
    cancel = kvtest::Control(dialog, 5101);
    kvtest::Settle(dialog);
}

MethodSession::~MethodSession() = default;

bool MethodSession::Checked(HWND radio) const
{
    return SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::vector<std::wstring> MethodSession::HintLines() const
{
    const std::vector<std::vector<std::wstring>> panels = Panels(dialog);
    EXPECT_EQ(panels.size(), 1u) << "text panels in the dialog";
    return panels.empty() ? std::vector<std::wstring>() : panels.front();
}

namespace {

// Gives the panel along with its lines, because Windows keeps the enabled state for each window
// separately: a disabled panel does not mark its children as disabled.
std::vector<HWND> HintStatics(HWND dialog)
{
    std::vector<HWND> statics;
    for (HWND child : DirectChildren(dialog))
        if (IsPanel(child)) {
            statics = kvtest::ChildrenOfClass(child, L"Static");
            statics.push_back(child);
        }
    return statics;
}

} // namespace

// Not the opposite of HintDisabled: when some of the windows are enabled and some not, or when
// there is no panel, both are false.
bool MethodSession::HintEnabled() const
{
    const std::vector<HWND> statics = HintStatics(dialog);
    for (HWND control : statics)
        if (!kvtest::IsEnabled(control))
            return false;
    return !statics.empty();
}

bool MethodSession::HintDisabled() const
{
    const std::vector<HWND> statics = HintStatics(dialog);
    for (HWND control : statics)
        if (kvtest::IsEnabled(control))
            return false;
    return !statics.empty();
}

std::vector<std::wstring> MethodSession::Entries() const
{
    std::vector<std::wstring> entries;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        // CB_GETLBTEXT is given no buffer size, so a text of 255 characters or more is not fetched
        // and its entry reads as empty.
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 255)
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

int MethodSession::Selection() const
{
    return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

void MethodSession::Step(int entries) const
{
    // The sign gives the direction and the size the number of key presses: -2 presses Up twice.
    // Keys make the combo box notify the dialog, which setting the selection by CB_SETCURSEL would
    // not.
    for (int i = 0; i < std::abs(entries); ++i)
        kvtest::PressKey(combo, entries > 0 ? VK_DOWN : VK_UP);
}

bool MethodSession::LineShown() const
{
    for (HWND child : DirectChildren(dialog))
        if (kvtest::ClassName(child) == L"Static") {
            const LONG kind = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
            if (kind == SS_GRAYRECT && IsWindowVisible(child))
                return true;
        }
    return false;
}

uint32_t MethodSession::Result()
{
    return m_call->Result();
}

} // namespace unblocktest
