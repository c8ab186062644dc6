#include "Async.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace kvtest {

namespace {

// Never destroyed: its threads live until the process ends.
struct Workers {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;
    size_t idle = 0;
};

Workers& Pool()
{
    static auto* pool = new Workers;
    return *pool;
}

void Serve(Workers* pool)
{
    std::unique_lock<std::mutex> guard(pool->lock);
    for (;;) {
        ++pool->idle;
        pool->wake.wait(guard, [pool] { return !pool->work.empty(); });
        --pool->idle;
        std::function<void()> next = std::move(pool->work.front());
        pool->work.pop_front();
        guard.unlock();
        next();
        next = nullptr;
        guard.lock();
    }
}

} // namespace

void RunOnWorker(std::function<void()> work)
{
    Workers& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.lock);
    pool.work.push_back(std::move(work));
    // Each idle thread takes one piece of work; what none is left for gets a new one.
    if (pool.work.size() > pool.idle)
        std::thread(Serve, &pool).detach();
    else
        pool.wake.notify_one();
}

} // namespace kvtest
