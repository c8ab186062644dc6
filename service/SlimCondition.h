// A condition variable for a CSlimLock: a system condition variable, which,
// unlike the runtime's, makes no objects and needs no clean-up, and gives a
// waiting thread no record of the runtime's thread layer.
#pragma once

#include "SlimLock.h"

#include <mutex>

class CSlimCondition {
public:
    CSlimCondition() = default;
    CSlimCondition(const CSlimCondition&) = delete;
    CSlimCondition& operator=(const CSlimCondition&) = delete;

    // Waits, the lock held by the caller, until done() is true.
    template <typename Predicate>
    void Wait(std::unique_lock<CSlimLock>& lock, Predicate done)
    {
        while (!done())
            SleepConditionVariableSRW(&m_condition, lock.mutex()->Native(), INFINITE, 0);
    }

    void NotifyAll() { WakeAllConditionVariable(&m_condition); }

private:
    CONDITION_VARIABLE m_condition = CONDITION_VARIABLE_INIT;
};
