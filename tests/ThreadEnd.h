// Which threads of this process ended by themselves: a thread that returns
// runs the detach notifications of the loaded modules, this program's among
// them; a terminated one runs none.
#pragma once

#include <windows.h>

namespace kvtest {

// True once the thread has ended by itself (waits at most the given time).
bool EndedByItself(DWORD threadId, int milliseconds = 5000);

} // namespace kvtest
