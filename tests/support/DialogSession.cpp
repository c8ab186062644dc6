/*
 * Start runs the call on a worker and finds the dialog; the click methods press a button and then
 * wait in Result for the call's return value.
 */
#include "DialogSession.h"

namespace kvtest {

void DialogSession::Start(std::function<uint32_t()> call, const std::wstring& title)
{
    m_call.reset(new AsyncCall<uint32_t>(std::move(call)));
    dialog = WaitForWindow(title);
    if (!dialog)
        return;
    ok = Control(dialog, 5100);
    cancel = Control(dialog, 5101);
    EXPECT_TRUE(ok && cancel) << "the dialog's buttons 5100 and 5101";
}

void DialogSession::Finish()
{
    if (!m_finished && m_call && !m_call->Done()) {
        // With no button left to press, only the wait below remains.
        if (cancel && IsWindow(cancel))
            Click(cancel);
        m_call->Wait(5000);
    }
}

DialogSession::~DialogSession()
{
    Finish();
}

uint32_t DialogSession::Result()
{
    // The future behind m_call gives its value only once, so the status is kept for later calls.
    // After a time-out nothing is kept, and the next call waits again.
    if (!m_finished) {
        if (!m_call->Wait(kWaitMs)) {
            ADD_FAILURE() << "the dialog did not end within " << kWaitMs << " ms";
            return 0xFFFFFFFF;
        }
        m_status = m_call->Get();
        m_finished = true;
    }
    return m_status;
}

uint32_t DialogSession::ClickOk()
{
    Click(ok);
    return Result();
}

uint32_t DialogSession::ClickCancel()
{
    Click(cancel);
    return Result();
}

bool DialogSession::StillOpen() const
{
    Settle(dialog);
    return !m_call->Done() && IsWindowVisible(dialog);
}

} // namespace kvtest
