// The loader's lock of this process: what a thread does while another one
// loads or unloads a library, and how the unload leaves the lock. The lock
// counts the threads that wait for it; a thread terminated while it waits stays
// counted for ever, and from then on a thread that takes the lock may wait
// seconds for a waiter that is gone.
#pragma once

namespace kvtest {

// True once the loader's lock is free and counts no waiter (waits at most the
// given time for the threads that use it now).
bool LoaderLockIsFree(int milliseconds = 5000);

// Holds the loader's lock for its lifetime, as a thread that unloads a library
// does: whatever another thread does then that needs the loader waits until
// it is released. Released on the thread that took it.
class LoaderHold {
public:
    LoaderHold();
    ~LoaderHold();
    LoaderHold(const LoaderHold&) = delete;
    LoaderHold& operator=(const LoaderHold&) = delete;

private:
    void* m_lock;
};

} // namespace kvtest
