// An unnamed manual-reset Win32 event, created not signalled.
#pragma once

#include <windows.h>
#include <cstdint>

class CEvent {
public:
    CEvent();
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    // True when the event was signalled within ms (0xFFFFFFFF waits for ever).
    bool Wait(uint32_t ms);
    HANDLE Handle() const { return m_handle; }

private:
    HANDLE m_handle = nullptr;
    uint8_t m_notOwned = 0;
};
