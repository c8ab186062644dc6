// What the statically linked runtime keeps for the process, given back when the
// library is unloaded while the process goes on.
//
// The thread layer under the C++ runtime gives a record (an event and a
// duplicate of the thread's handle) to each thread that meets it, keeps the
// records in a TLS slot of its own, and frees a thread's record only when the
// thread ends; the runtime keeps an emergency arena for exceptions. None of it
// is released by an unload: every load would leave its slot, the records of the
// threads still alive and the arena behind, and a host that loads the library
// for each operation would run out of TLS slots and handles.
#pragma once

// On process attach, once the library's static objects are made: the loading
// thread gives back the record it got while they were made (a host may unload
// the library from another thread while this one lives on; it gets a record
// again should it need one), and the runtime's own flush of its error streams
// at unload is kept from setting up thread-local state that nothing releases.
void SettleRuntimeAfterLoad();

// On detach by FreeLibrary (never at process exit): after the library's last
// static destructor, the unloading thread leaves the runtime as a thread that
// ends would, the thread layer's TLS slot is freed and the emergency arena
// goes.
void ReleaseRuntimeAfterUnload();
