// Runs a blocking export on a thread of its own, so that the test can drive the
// dialog it shows. Every wait has a time-out; a call that does not return in time
// fails the test and the thread is left behind (the process ends with the test).
//
// The threads are kept for later calls instead of ending after each one: under
// Wine every thread that ends (or is ended with the process) has a small chance
// of corrupting the host's own memory as it goes, which then crashes or hangs
// the process, library or not, so a test program ends as few as it can.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace kvtest {

// Runs the work on an idle thread of the program's own, made when none is idle.
void RunOnWorker(std::function<void()> work);

template <typename R>
class AsyncCall {
public:
    explicit AsyncCall(std::function<R()> call)
    {
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(call));
        m_result = task->get_future();
        RunOnWorker([task] { (*task)(); });
    }

    // True when the call returned within the time.
    bool Wait(int milliseconds = 30000)
    {
        return m_result.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
    }

    bool Done() { return Wait(0); }

    // The call's result; fails the test (and gives R()) when it did not return in time.
    R Get(int milliseconds = 30000)
    {
        if (!Wait(milliseconds)) {
            ADD_FAILURE() << "the call did not return within " << milliseconds << " ms";
            return R();
        }
        return m_result.get();
    }

private:
    std::future<R> m_result;
};

template <typename F>
auto Async(F call) -> AsyncCall<decltype(call())>
{
    return AsyncCall<decltype(call())>(std::function<decltype(call())()>(call));
}

} // namespace kvtest
