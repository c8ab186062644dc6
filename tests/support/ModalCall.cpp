/*
 * Drives a modal dialog from the test's thread while the blocking call runs on another. The
 * constructor starts the call and finds the window; Click and Result end it and keep the status,
 * and the destructor cancels what is still open. The free functions read PIN fields and rule icons
 * from what the dialog displays.
 */
#include "ModalCall.h"

#include "Ui.h"

namespace kvtest {

namespace {

constexpr wchar_t kMask = 0x25CF;
constexpr int kCancelId = 5101;

bool IsRuleIcon(HWND picture)
{
    RECT rect = {};
    GetClientRect(picture, &rect);
    return rect.right - rect.left == 16 && rect.bottom - rect.top == 16;
}

} // namespace

ModalCall::ModalCall(std::function<uint32_t()> call, const std::wstring& title)
    : m_call(new AsyncCall<uint32_t>(std::move(call)))
{
    m_dialog = WaitForWindow(title);
}

ModalCall::~ModalCall()
{
    if (!m_finished && !m_call->Done()) {
        HWND cancel = m_dialog ? Control(m_dialog, kCancelId) : nullptr;
        if (cancel && IsWindow(cancel))
            kvtest::Click(cancel);
        m_call->Wait(5000);
    }
}

uint32_t ModalCall::Result()
{
    if (!m_finished) {
        if (!m_call->Wait(kWaitMs)) {
            ADD_FAILURE() << "the dialog did not end within " << kWaitMs << " ms";
            // m_finished stays false here, so a later Result waits again and the destructor still
            // tries to cancel.
            return 0xFFFFFFFF;
        }
        m_status = m_call->Get();
        m_finished = true;
        EXPECT_FALSE(m_dialog && IsWindow(m_dialog)) << "the dialog outlives its request";
    }
    return m_status;
}

uint32_t ModalCall::Click(int id)
{
    // Qualified because the member Click hides the free function.
    kvtest::Click(Control(m_dialog, id));
    return Result();
}

bool ModalCall::StillOpen() const
{
    Settle(m_dialog);
    return !m_call->Done() && IsWindowVisible(m_dialog);
}

size_t MaskCount(HWND field)
{
    const std::wstring text = NativeText(field);
    for (wchar_t c : text)
        if (c != kMask) {
            ADD_FAILURE() << "the PIN field shows the character U+" << std::hex << static_cast<int>(c);
            break;
        }
    return text.size();
}

std::vector<bool> RuleTicks(HWND dialog, size_t expected)
{
    std::vector<bool> ticks;
    for (HWND picture : StaticPictures(dialog))
        if (IsRuleIcon(picture)) {
            const COLORREF colour = PictureCentreColour(picture);
            EXPECT_NE(colour, CLR_INVALID) << "the rule icon shows nothing at its centre";
            // A tick is more green than red: RGB(0, 160, 0) gives true, RGB(200, 0, 0) false.
            // CLR_INVALID has 255 in both and counts as no tick.
            ticks.push_back(GetGValue(colour) > GetRValue(colour));
        }
    EXPECT_EQ(ticks.size(), expected) << "rule icons in the dialog";
    return ticks;
}

} // namespace kvtest
