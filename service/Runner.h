// The GUI thread: starts the toolkit inside the library, then takes the queued
// requests one at a time and offers each to the launchers in registration order.
#pragma once

#include "Message.h"
#include "Thread.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

class CWXRunner : public CThread {
public:
    CWXRunner(CEvent* started, CEvent* quit);
    ~CWXRunner() override;

    void AddHandler(MessageHandler handler);

    // Queues a request and sets the request event, both under the queue lock, so
    // that the GUI thread cannot reset the event over a request it has not seen.
    // False once the loop has ended: the request was not queued.
    bool Enqueue(CMessage* message, CEvent* request);

    // After the thread was stopped or terminated: completes, as not delivered, the
    // request that was being handled and every one still queued.
    void FailPending();

protected:
    void Run(uint64_t param) override;

private:
    CMessage* TakeRequest(CEvent* request);
    void Handle(CMessage* message);
    void CloseQueue();

    CEvent* m_started;
    CEvent* m_quit;
    std::vector<MessageHandler> m_handlers;
    std::deque<CMessage*> m_queue;
    CMessage* m_current = nullptr;
    bool m_closed = false;
    std::timed_mutex m_lock;
    std::atomic<bool> m_toolkitUp{false};
};
