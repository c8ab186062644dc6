// Runs a blocking export on a thread of its own, so that the test can drive the
// dialog it shows. Every wait has a time-out; a call that does not return in time
// fails the test and the thread is left behind (the process ends with the test).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace kvtest {

template <typename R>
class AsyncCall {
public:
    explicit AsyncCall(std::function<R()> call)
    {
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(call));
        m_result = task->get_future();
        std::thread([task] { (*task)(); }).detach();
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
