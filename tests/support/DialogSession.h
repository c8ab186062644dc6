// A dialog that an export shows while the export's call, on a thread of its
// own, waits for it: the call, the dialog found by its title, its OK (5100)
// and Cancel (5101) buttons, and the export's status once the dialog ended.
#pragma once

#include "Async.h"
#include "Ui.h"

#include <functional>
#include <memory>
#include <string>

namespace kvtest {

class DialogSession {
public:
    DialogSession(const DialogSession&) = delete;
    DialogSession& operator=(const DialogSession&) = delete;

    // The export's status once the dialog has ended (the call must end in time).
    uint32_t Result();
    uint32_t ClickOk();
    uint32_t ClickCancel();
    bool StillOpen() const;

    HWND dialog = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;

protected:
    DialogSession() = default;
    ~DialogSession();
    // Starts the call and waits for its dialog.
    void Start(std::function<uint32_t()> call, const std::wstring& title);
    // Ends a call still running (Cancel) and waits for it. The destructor of a
    // session whose call writes into its own members calls it first.
    void Finish();

private:
    std::unique_ptr<AsyncCall<uint32_t>> m_call;
    bool m_finished = false;
    uint32_t m_status = 0;
};

} // namespace kvtest
