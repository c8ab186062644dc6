// Driving the library's modeless notices from a test: who owns the boxes shown
// meanwhile, whether a notice still paints, which key colour it shows, and a
// caller's window to hand to DLG_SetParameter.
#pragma once

#include "Ui.h"

#include <string>
#include <vector>
#include <thread>

namespace kvtest {

const wchar_t kBioTitle[] = L"Lumetra Bio Token";
const wchar_t kKeyGenTitle[] = L"Generating key-pair";
const wchar_t kHintTitle[] = L"Fingerprint enrolment information";
const wchar_t kSettingsKey[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0";

// What every notice is: a caption without system menu or close box, always on
// top, no buttons, no owner unless one is given.
void ExpectNoticeWindow(HWND notice, HWND owner = nullptr);

// The visible top-level windows of this process with this title.
size_t CountWindows(const std::wstring& title);

// Shows the token-locked box (an OK box that takes the parent window), reads
// its native owner and ends it. Fails the test when no box comes.
HWND OwnerOfNextBox();

// Invalidates the window and its children and waits until the window's thread
// has painted them again.
bool Repaints(HWND window, int milliseconds = kWaitMs);

// The colours of a key icon: green, red, both, or none of them.
enum class KeyColour { None, Green, Red, Both };
const char* Name(KeyColour colour);
KeyColour KeyColourOf(const Picture& picture);
// The colour of the key a key-generation notice shows now.
KeyColour ShownKey(HWND notice);

// A caller's top-level window with an edit control, on a thread of its own that
// answers its messages; the edit is what a caller hands to DLG_SetParameter.
class CallerWindow {
public:
    CallerWindow();
    ~CallerWindow();
    CallerWindow(const CallerWindow&) = delete;
    CallerWindow& operator=(const CallerWindow&) = delete;

    HWND top() const { return m_top; }
    HWND edit() const { return m_edit; }
    // DLG_SetParameter with the edit; true when it returned 0.
    bool MakeParent() const;

private:
    HWND m_top = nullptr;
    HWND m_edit = nullptr;
    DWORD m_thread = 0;
    std::thread m_runner;
};

} // namespace kvtest
