// A request to the GUI thread. It lives on the sender's stack; the GUI thread
// holds a pointer to it while it is queued and handled.
#pragma once

#include "Event.h"

#include <atomic>
#include <cstdint>

class CMessage {
public:
    CMessage(uint32_t id, uint64_t param, void* reply);
    virtual ~CMessage();
    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;

    uint32_t GetId() const { return m_id; }
    uint64_t GetParam() const { return m_param; }
    void* GetReply() const { return m_reply; }

    // Completion as the request loop reports it: delivered means the GUI thread
    // took the request and the launchers ran without an exception; accepted means
    // that one of them took its identifier.
    void Complete(bool delivered = true, bool accepted = true);
    void WaitForCompletion();
    bool WasDelivered() const { return m_delivered; }
    bool WasAccepted() const { return m_accepted; }

private:
    uint32_t m_id;
    uint64_t m_param;
    void* m_reply;
    CEvent* m_done;
    std::atomic<bool> m_signalled{false};
    std::atomic<bool> m_delivered{false};
    std::atomic<bool> m_accepted{false};
};

// Closes the completion events that finished messages left for later ones.
void ReleaseIdleMessageEvents();

// A launcher: returns true when it handled the message's identifier.
typedef bool (*MessageHandler)(CMessage* message);

// Requests of the frame itself, below every launcher family.
constexpr uint32_t kRequestSetParentWindow = 0x0F01;
