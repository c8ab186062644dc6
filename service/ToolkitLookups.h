// The system functions that the toolkit looks up the first time it needs them,
// looked up as it starts. Later look-ups would come while a dialog is shown
// (the first mouse move over one of the toolkit's windows, the first picture
// with transparency painted), and each waits for the loader: a dialog caught in
// one while the library is unloaded could not end, as the unloading thread holds
// the loader until the GUI thread has ended. GUI thread only.
#pragma once

void MakeToolkitLookups();
