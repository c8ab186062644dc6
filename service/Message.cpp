#include "Message.h"

#include <atomic>

namespace {

// Completion events left by finished messages, not signalled, for the next
// messages to take: a request then costs no event to be made and closed. The
// slots are taken and filled without a lock, so that callers at once never
// wait for each other here.
constexpr size_t kIdleSlots = 16;
std::atomic<CEvent*> g_idleEvents[kIdleSlots];

CEvent* TakeEvent()
{
    for (std::atomic<CEvent*>& slot : g_idleEvents)
        if (slot.load(std::memory_order_relaxed))
            if (CEvent* event = slot.exchange(nullptr, std::memory_order_acquire))
                return event;
    return new CEvent;
}

void GiveBackEvent(CEvent* event)
{
    for (std::atomic<CEvent*>& slot : g_idleEvents) {
        CEvent* empty = nullptr;
        if (slot.compare_exchange_strong(empty, event, std::memory_order_release, std::memory_order_relaxed))
            return;
    }
    delete event;
}

} // namespace

CMessage::CMessage(uint32_t id, uint64_t param, void* reply)
    : m_id(id), m_param(param), m_reply(reply), m_done(TakeEvent())
{
}

CMessage::~CMessage()
{
    // A completion nobody waited for leaves the event set.
    if (m_signalled)
        m_done->Reset();
    GiveBackEvent(m_done);
}

void CMessage::Complete(bool delivered, bool accepted)
{
    m_delivered = delivered;
    m_accepted = delivered && accepted;
    m_signalled = true;
    m_done->Set();
}

void CMessage::WaitForCompletion()
{
    m_done->Wait(INFINITE);
    m_done->Reset();
    m_signalled = false;
}

void ReleaseIdleMessageEvents()
{
    for (std::atomic<CEvent*>& slot : g_idleEvents)
        delete slot.exchange(nullptr, std::memory_order_acquire);
}
