// The loader's lock of this process, as the unload of a library leaves it. The
// lock counts the threads that wait for it; a thread terminated while it waits
// stays counted for ever, and from then on a thread that takes the lock may
// wait seconds for a waiter that is gone.
#pragma once

namespace kvtest {

// True once the loader's lock is free and counts no waiter (waits at most the
// given time for the threads that use it now).
bool LoaderLockIsFree(int milliseconds = 5000);

} // namespace kvtest
