// Drives the token selection and digital ID selection dialogs as a user meets
// them: calls the export on a thread of its own, finds the dialog and its
// controls, clicks lines, buttons and the check box, and reads what the dialog
// shows and what the export hands back.
#pragma once

#include "Async.h"
#include "Library.h"
#include "Ui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace seltest {

// Out-values are preset with these, to see whether the export wrote them.
constexpr uint64_t kUntouched = 0xC0FFEEu;
constexpr uint32_t kUntouchedFlag = 0xEEu;

// The lines of a list box, in order; its selected line (-1: none).
std::vector<std::wstring> ListLines(HWND list);
int ListSelection(HWND list);
// A click on a line with the left button (down and up, as the mouse
// delivers them), and a double-click, for which the cursor is moved onto the
// line (LOCKS cursor).
void ClickLine(HWND list, int index);
void DoubleClickLine(HWND list, int index);

bool IsChecked(HWND checkBox);

std::wstring FromUtf8(const char* text);

// A digital ID's handle, as the caller's opaque value.
inline void* Handle(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// A selection export called on a thread of its own, and the dialog it shows.
class SelectionCall {
public:
    SelectionCall(const SelectionCall&) = delete;
    SelectionCall& operator=(const SelectionCall&) = delete;

    // The export's status once the dialog has ended; fails the test when the
    // call does not end in time or the dialog outlives it.
    uint32_t Status();
    // Whether the call returns within the time (for what must not end it).
    bool EndsWithin(int milliseconds);

    HWND dialog = nullptr;
    HWND list = nullptr;
    HWND ok = nullptr;

protected:
    SelectionCall() = default;
    // A test that failed half-way leaves no dialog behind: Cancel, else the
    // close box.
    ~SelectionCall();
    void Start(std::function<uint32_t()> call, const std::wstring& title);

private:
    std::unique_ptr<kvtest::AsyncCall<uint32_t>> m_call;
    bool m_taken = false;
};

class TokenSelection : public SelectionCall {
public:
    // title: the dialog's, by which it is found.
    explicit TokenSelection(std::vector<TokenListEntry> entries, const std::wstring& title = L"Select a token");

    bool Opened() const { return dialog && list && ok; }

    uint64_t chosen = kUntouched;

private:
    std::vector<TokenListEntry> m_entries;
    TokenListArgs m_args = {};
};

struct DigitalIdRequest {
    std::vector<DigitalIdRecord> records;
    uint32_t defaultIndex = 0;
    const char* directoryName = "CORP.EXAMPLE";
    bool showAlwaysUse = false;
    bool autoSelect = false;
    // The title before the program's name, by which the dialog is found.
    std::wstring title = L"Select Digital ID";
};

// The title the dialog has in this test program.
std::wstring DigitalIdTitle(const std::wstring& title = L"Select Digital ID");

class DigitalIdSelection : public SelectionCall {
public:
    explicit DigitalIdSelection(DigitalIdRequest request);

    bool Opened() const { return dialog && list && ok && cancel; }

    std::wstring OkLabel() const { return kvtest::Text(ok); }
    // The shown texts, as displayed ('&' as typed).
    std::wstring ValidFrom() const;
    std::wstring ValidTo() const;
    std::wstring Directory() const;
    std::vector<std::wstring> Texts() const;

    HWND cancel = nullptr;
    HWND alwaysUse = nullptr; // the check box, when shown
    DigitalIdResult result = {kUntouched, kUntouchedFlag};

private:
    DigitalIdRequest m_request;
    DigitalIdArgs m_args = {};
};

} // namespace seltest
