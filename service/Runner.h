// The GUI thread: starts the toolkit inside the library, then takes the queued
// requests one at a time and offers each to the launchers in registration order.
#pragma once

#include "Message.h"
#include "SlimLock.h"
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

    // Queues a request and, when the queue was empty, sets the request event,
    // both under the queue lock, so that the GUI thread cannot reset the event
    // over a request it has not seen. The event stays set while requests wait.
    // False once the loop has ended: the request was not queued.
    bool Enqueue(CMessage* message, CEvent* request);

    // After the thread was stopped or terminated: completes, as not delivered, the
    // request that was being handled and every one still queued.
    void FailPending();

    // For a stop under the loader lock (the library being unloaded), set before
    // the quit: a thread cannot end then, as ending needs the lock. Once its loop
    // has ended and the toolkit is cleaned up, the GUI thread sets the ended
    // event and, holding nothing, exits (it ends once the unload is done) or,
    // when it cannot, waits to be terminated.
    void ParkWhenEnded();
    bool WaitUntilEnded(uint32_t milliseconds);
    // Once ended: the thread exits by itself and must not be terminated.
    bool ExitsByItself() const;

protected:
    void Run(uint64_t param) override;

private:
    CMessage* TakeRequest(CEvent* request);
    void Handle(CMessage* message);
    void CloseQueue();
    [[noreturn]] void Park();

    CEvent* m_started;
    CEvent* m_quit;
    std::vector<MessageHandler> m_handlers;
    std::deque<CMessage*> m_queue;
    CMessage* m_current = nullptr;
    bool m_closed = false;
    CSlimLock m_lock;
    std::atomic<bool> m_toolkitUp{false};
    std::atomic<bool> m_parkWhenEnded{false};
    std::atomic<bool> m_exitsByItself{false};
    CEvent m_ended;
};
