/*
 * Runs one PIN dialog per session object and checks what the export leaves in a guarded caller's
 * buffer. The constructor fills the argument blocks, starts the export and looks up the controls,
 * so Opened() has to be checked before typing or clicking. The export may write into the session's
 * buffer until Result() returns, so Bytes() and the untouched checks belong after Result() or
 * after one of the two click methods, which wait for it. RunCaretScenario() wraps whole sessions
 * and repeats them when the field gained the focus.
 */
#include "pin_driver.h"

#include <cstring>

namespace pintest {

namespace {

// Runs of a caret scenario at the most; interference comes in bursts, when
// many dialogs of other tests open and close at once.
constexpr int kCaretRuns = 6;

} // namespace

// The buffer has one byte more than the export is told about. With capacity 4 there are five
// bytes, and a write to the fifth shows up in Untouched() and TailUntouched(). The extra byte also
// gives capacity 0 a data pointer that is not null.
PinSession::PinSession(const PinRequest& request) : m_request(request), m_data(request.capacity + 1, kUntouched)
{
    m_pin = {m_data.data(), request.capacity};
    m_args = {request.label, request.minLen, request.maxLen, static_cast<uint8_t>(request.noFailures),
              static_cast<uint8_t>(request.finalTry), static_cast<uint8_t>(request.firstPrompt)};
    m_argsEx = {request.label, request.minLen, request.maxLen, static_cast<uint8_t>(request.firstPrompt),
                request.maxTries, request.triesLeft};
    // The lambdas copy these pointers, not the session's this pointer. They point at members,
    // which stay in place because a session cannot be copied.
    PinDialogArgs* args = &m_args;
    PinDialogArgsEx* argsEx = &m_argsEx;
    PinBuffer* pin = &m_pin;
    std::function<uint32_t()> call;
    switch (request.call) {
    case PinExport::Pin:
        call = [=] { return KV(DLG_ShowPinDialog)(args, pin); };
        break;
    case PinExport::PinEx:
        call = [=] { return KV(DLG_ShowPinDialogEx)(argsEx, pin); };
        break;
    case PinExport::Legal:
        call = [=] { return KV(DLG_ShowLegalPinDialog)(args, pin); };
        break;
    case PinExport::LegalEx:
        call = [=] { return KV(DLG_ShowLegalPinDialogEx)(argsEx, pin); };
        break;
    }
    m_call.reset(new kvtest::ModalCall(call, request.title));
    dialog = m_call->Dialog();
    if (!dialog)
        return;
    const std::vector<HWND> fields = kvtest::ChildrenOfClass(dialog, L"RichEdit50W");
    EXPECT_EQ(fields.size(), 1u) << "PIN fields in the dialog";
    field = fields.empty() ? nullptr : fields.front();
    ok = kvtest::Control(dialog, 5100);
    cancel = kvtest::Control(dialog, 5101);
    EXPECT_TRUE(ok && cancel) << "the dialog's buttons 5100 and 5101";
    if (field)
        kvtest::Settle(field);
}

PinSession::~PinSession() = default;

size_t PinSession::Masks() const
{
    return kvtest::MaskCount(field);
}

// A selection fails the test but does not stop it; the end of the selection is returned then.
long PinSession::Caret() const
{
    const kvtest::TextSelection selection = kvtest::Selection(field);
    EXPECT_EQ(selection.from, selection.to) << "the field has a selection";
    return selection.to;
}

std::vector<bool> PinSession::RuleTicks() const
{
    return kvtest::RuleTicks(dialog, 2);
}

uint32_t PinSession::Result()
{
    return m_call->Result();
}

uint32_t PinSession::ClickOk()
{
    kvtest::Click(ok);
    return Result();
}

uint32_t PinSession::ClickCancel()
{
    kvtest::Click(cancel);
    return Result();
}

bool PinSession::StillOpen() const
{
    return m_call->StillOpen();
}

std::vector<uint8_t> PinSession::Bytes() const
{
    // Keeps the copy inside the buffer whatever length was handed back: capacity 4 and length 9
    // give four bytes.
    const uint32_t length = std::min<uint32_t>(m_pin.length, m_request.capacity);
    return std::vector<uint8_t>(m_data.begin(), m_data.begin() + length);
}

bool PinSession::Untouched() const
{
    for (uint8_t byte : m_data)
        if (byte != kUntouched)
            return false;
    return m_pin.length == m_request.capacity && m_pin.data == m_data.data();
}

bool PinSession::TailUntouched() const
{
    for (size_t i = std::min<size_t>(m_pin.length, m_data.size()); i < m_data.size(); ++i)
        if (m_data[i] != kUntouched)
            return false;
    return true;
}

std::vector<uint8_t> Utf8(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

std::string FieldState(const PinSession& session)
{
    const kvtest::TextSelection selection = kvtest::Selection(session.field);
    std::string state = "masks " + std::to_string(session.Masks());
    if (selection.from == selection.to)
        return state + ", caret " + std::to_string(selection.to);
    return state + ", selection " + std::to_string(selection.from) + "-" + std::to_string(selection.to);
}

Transcript RunCaretScenario(const PinRequest& request,
                            const std::function<void(PinSession&, std::vector<std::string>&)>& scenario)
{
    Transcript transcript;
    for (int run = 1; run <= kCaretRuns; ++run) {
        PinSession session(request);
        if (!session.Opened())
            return transcript;
        // The dialog's own activation may still be settling.
        kvtest::FocusGains(session.field);
        Sleep(100);
        kvtest::Settle(session.field);
        const unsigned gains = kvtest::FocusGains(session.field);
        transcript.notes.clear();
        scenario(session, transcript.notes);
        // Compared before OK is clicked, so a focus change caused by the click or by the closing
        // dialog does not count as a disturbance.
        const bool disturbed = kvtest::FocusGains(session.field) != gains;
        // A disturbed run is confirmed too, so that its dialog has ended before the next session
        // looks for one with the same title.
        transcript.status = session.ClickOk();
        transcript.pin = session.Bytes();
        if (!disturbed)
            return transcript;
    }
    ADD_FAILURE() << "the field gained the focus during each of " << kCaretRuns << " runs";
    return transcript;
}

} // namespace pintest
