// A blocking export that shows a modal dialog, called on a thread of its own
// the way a caller calls it, with the dialog found by its title. Every wait has
// a time-out that fails the test.
#pragma once

#include "Async.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

class ModalCall {
public:
    // Starts the call and waits for its dialog; Dialog() stays null (and the
    // test fails) when none comes.
    ModalCall(std::function<uint32_t()> call, const std::wstring& title);
    // A dialog still open is cancelled and the call waited for, so that it
    // writes into nothing that is gone.
    ~ModalCall();
    ModalCall(const ModalCall&) = delete;
    ModalCall& operator=(const ModalCall&) = delete;

    HWND Dialog() const { return m_dialog; }
    // The export's status once the dialog has ended; the dialog must be gone
    // by then.
    uint32_t Result();
    // Clicks the dialog's button with this identifier, then waits for the result.
    uint32_t Click(int id);
    // The dialog is still up and the call has not returned.
    bool StillOpen() const;

private:
    std::unique_ptr<AsyncCall<uint32_t>> m_call;
    HWND m_dialog = nullptr;
    bool m_finished = false;
    uint32_t m_status = 0;
};

// The number of characters a PIN field shows; a character other than the
// mask fails the test.
size_t MaskCount(HWND field);

// The rule icons of a dialog (16x16 pictures) in creation order: true where
// the tick shows. Fails the test when there are not as many as expected.
std::vector<bool> RuleTicks(HWND dialog, size_t expected);

} // namespace kvtest
