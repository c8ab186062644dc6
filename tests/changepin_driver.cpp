/*
 * Starts an export from a request and observes it from outside, through its windows, its painted
 * colours and the caller's memory. The ChangeSession constructor fills both PIN buffers with a
 * marker byte, starts the call and looks up the controls. Opened() has to hold before a test
 * types, because the typing methods index the looked-up fields. Lights and rule icons are told
 * apart by size alone, and a light's state is judged by the colour at its centre. The buffers are
 * to be read once the call has ended, since it may write to them until then.
 */
#include "changepin_driver.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace changepintest {

namespace {

// Compares the client area, so a border around the picture does not count towards the size.
bool IsSquare(HWND picture, int size)
{
    RECT rect = {};
    GetClientRect(picture, &rect);
    return rect.right - rect.left == size && rect.bottom - rect.top == size;
}

std::vector<HWND> PicturesOfSize(HWND dialog, int size)
{
    std::vector<HWND> found;
    for (HWND picture : kvtest::StaticPictures(dialog))
        if (IsSquare(picture, size))
            found.push_back(picture);
    return found;
}

// The grey test comes before the hues because a dull colour can meet both: (79, 101, 90) would
// pass as green, but its spread of 22 is below 30 and makes it Off. Forest green (34, 139, 34) has
// a spread of 105 and reaches the green test.
Light Classify(COLORREF colour)
{
    // CLR_INVALID has all bits set, so its three channels would read as 255 with a spread of 0 and
    // a failed reading would pass for Off.
    if (colour == CLR_INVALID)
        return Light::Unknown;
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    if (std::max({r, g, b}) - std::min({r, g, b}) < 30)
        return Light::Off;
    if (r > 120 && g > 100 && b < 60)
        return Light::Yellow;
    if (r > 120 && g < 80)
        return Light::Red;
    if (g > 100 && r < 80)
        return Light::Green;
    return Light::Unknown;
}

} // namespace

const std::wstring kDistanceRule =
    L"Elementary distance:\nThe distance between each character has to be more than 1 for example: "
    L"\"7654321\" or \"abcd\" would not be correct  without consideration of the case.\n\n";

ChangeRequest Policed(const PinPolicySource* source, uint32_t minLen, uint32_t maxLen)
{
    ChangeRequest request;
    request.call = ChangeExport::Policed;
    request.minLen = minLen;
    request.maxLen = maxLen;
    request.policyMode = 1;
    request.policy = source;
    return request;
}

std::wstring TitleOf(ChangeExport call)
{
    switch (call) {
    case ChangeExport::Transport:
        return L"Change transport PIN";
    case ChangeExport::Unblock:
        return L"Unlock PIN";
    default:
        return L"Change PIN";
    }
}

// Each buffer is one byte longer than the capacity told to the export, so a write just past the
// end lands on a marker byte and TailsUntouched() can see it.
ChangeSession::ChangeSession(const ChangeRequest& request)
    : m_request(request), m_old(request.oldCapacity + 1, static_cast<char>(kUntouched)),
      m_new(request.newCapacity + 1, static_cast<char>(kUntouched))
{
    m_args = {request.label,
              request.minLen,
              request.maxLen,
              static_cast<uint8_t>(request.noFailures),
              static_cast<uint8_t>(request.finalTry),
              static_cast<uint8_t>(request.firstPrompt),
              request.policyMode,
              request.policy};
    // The length fields go in holding the capacities; Untouched() relies on finding these same
    // values afterwards.
    m_out = {m_old.data(), request.oldCapacity, m_new.data(), request.newCapacity};
    // The lambdas copy these pointers, which stay valid because the session can be neither copied
    // nor moved and m_call is destroyed before the structures they point to.
    const ChangePinArgs* args = &m_args;
    ChangePinOutput* out = &m_out;
    std::function<uint32_t()> call;
    switch (request.call) {
    case ChangeExport::Change:
        call = [=] { return KV(DLG_ShowChangePinDialog)(args, out); };
        break;
    case ChangeExport::Transport:
        call = [=] { return KV(DLG_ShowChangeTransportPIN)(args, out); };
        break;
    case ChangeExport::Unblock:
        call = [=] { return KV(DLG_ShowUnblockThroughPUK)(args, out); };
        break;
    case ChangeExport::Policed:
        call = [=] { return KV(DLG_ShowChangePolicedPinDialog)(args, out); };
        break;
    }
    m_call.reset(new kvtest::ModalCall(call, request.title ? request.title : TitleOf(request.call)));
    dialog = m_call->Dialog();
    // Without a dialog the fields stay empty and Opened() is false, which is what the tests assert
    // on.
    if (!dialog)
        return;
    fields = kvtest::ChildrenOfClass(dialog, L"RichEdit50W");
    EXPECT_EQ(fields.size(), 3u) << "PIN fields in the dialog";
    ok = kvtest::Control(dialog, 5100);
    cancel = kvtest::Control(dialog, 5101);
    EXPECT_TRUE(ok && cancel) << "the dialog's buttons 5100 and 5101";
    kvtest::Settle(dialog);
}

ChangeSession::~ChangeSession() = default;

// Backspace deletes in front of the caret, so End has to come first. The count is taken once, so a
// field that refuses to shrink fails the expectation instead of looping forever.
void ChangeSession::Clear(Field field) const
{
    Press(field, VK_END);
    for (size_t typed = Masks(field); typed > 0; --typed)
        Press(field, VK_BACK);
    EXPECT_EQ(Masks(field), 0u) << "the field is not empty";
}

size_t ChangeSession::Masks(Field field) const
{
    return kvtest::MaskCount(fields[field]);
}

std::vector<bool> ChangeSession::RuleTicks() const
{
    // As many as there are: the tests compare the ticks of each mode.
    return kvtest::RuleTicks(dialog, PicturesOfSize(dialog, 16).size());
}

std::vector<Light> ChangeSession::Lights() const
{
    std::vector<Light> lights;
    for (HWND picture : PicturesOfSize(dialog, 32))
        lights.push_back(Classify(kvtest::PictureCentreColour(picture)));
    return lights;
}

HWND ChangeSession::LightWindow(size_t index) const
{
    const std::vector<HWND> lights = PicturesOfSize(dialog, 32);
    return index < lights.size() ? lights[index] : nullptr;
}

std::wstring ChangeSession::ToolTip(size_t index) const
{
    HWND light = LightWindow(index);
    return light ? kvtest::ToolTipOf(light) : L"(no light)";
}

// The style is masked to its type bits before the comparison, since other style bits may be set
// too. Bitmaps and icons are passed over, and the last remaining static is taken.
HWND ChangeSession::VerdictWindow() const
{
    HWND last = nullptr;
    for (HWND child : kvtest::ChildrenOfClass(dialog, L"Static")) {
        const LONG kind = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
        if (kind != SS_BITMAP && kind != SS_ICON)
            last = child;
    }
    return last;
}

std::wstring ChangeSession::Verdict() const
{
    return kvtest::Text(VerdictWindow());
}

// The clamp keeps a too large reported length inside the buffer. If the export wrote nothing, the
// length still equals the capacity and the result is that many marker bytes, not an empty vector.
std::vector<uint8_t> ChangeSession::OldBytes() const
{
    const uint32_t length = std::min<uint32_t>(m_out.oldPinLength, m_request.oldCapacity);
    return std::vector<uint8_t>(m_old.begin(), m_old.begin() + length);
}

std::vector<uint8_t> ChangeSession::NewBytes() const
{
    const uint32_t length = std::min<uint32_t>(m_out.newPinLength, m_request.newCapacity);
    return std::vector<uint8_t>(m_new.begin(), m_new.begin() + length);
}

bool ChangeSession::Untouched() const
{
    for (const std::vector<char>* buffer : {&m_old, &m_new})
        for (char byte : *buffer)
            if (static_cast<uint8_t>(byte) != kUntouched)
                return false;
    return m_out.oldPinLength == m_request.oldCapacity && m_out.newPinLength == m_request.newCapacity &&
           m_out.oldPin == m_old.data() && m_out.newPin == m_new.data();
}

// Starts at the reported length and includes the extra byte: with capacity 16 and length 4 it
// checks indexes 4 to 16. A length beyond the buffer is clamped and leaves nothing to check.
bool ChangeSession::TailsUntouched() const
{
    const std::pair<const std::vector<char>*, uint32_t> buffers[] = {{&m_old, m_out.oldPinLength},
                                                                     {&m_new, m_out.newPinLength}};
    for (const auto& buffer : buffers)
        for (size_t i = std::min<size_t>(buffer.second, buffer.first->size()); i < buffer.first->size(); ++i)
            if (static_cast<uint8_t>((*buffer.first)[i]) != kUntouched)
                return false;
    return true;
}

// Returns each colour once, in ascending order, and nothing for a control without a client area.
std::vector<COLORREF> PaintedColours(HWND control)
{
    RECT rect = {};
    GetClientRect(control, &rect);
    const int width = rect.right, height = rect.bottom;
    std::vector<COLORREF> colours;
    if (width <= 0 || height <= 0)
        return colours;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the rows from the top down. At 32 bits a row needs no padding, so
    // the pixels can be read as one flat array.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    DWORD_PTR ignored = 0;
    // The control belongs to the dialog's thread, so the send is limited to 5 seconds and a hung
    // dialog cannot block the test for good.
    SendMessageTimeoutW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND,
                        SMTO_ABORTIFHUNG, 5000, &ignored);
    // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    std::set<COLORREF> seen;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
        // The bitmap keeps red in the high byte and COLORREF keeps it in the low one: pixel
        // 0x00FF0000 becomes 0x000000FF.
        const uint32_t p = pixels[i];
        seen.insert(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    colours.assign(seen.begin(), seen.end());
    return colours;
}

bool Paints(HWND control, COLORREF colour)
{
    const std::vector<COLORREF> colours = PaintedColours(control);
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

std::vector<uint8_t> Utf8(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

const char* Name(Light light)
{
    switch (light) {
    case Light::Off:
        return "off";
    case Light::Green:
        return "green";
    case Light::Yellow:
        return "yellow";
    case Light::Red:
        return "red";
    default:
        return "unknown";
    }
}

} // namespace changepintest
