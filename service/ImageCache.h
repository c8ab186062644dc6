// Pictures of the dialogs, decoded once for each run of the toolkit and then
// shared: a toolkit bitmap is reference-counted, so every dialog that shows a
// picture gets the same decoded bitmap. The cache is emptied when the toolkit
// shuts down, before its graphics objects go. GUI thread only.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

// The bitmap kept under the name; the first call for a name decodes it. A
// picture that did not decode (an invalid bitmap) is not kept, so the next
// call tries again.
wxBitmap CachedBitmap(const wxString& name, wxBitmap (*decode)());

// After the GUI thread before this one was cut off (terminated): lets go of
// the pictures of the toolkit it left running, before that toolkit is cleaned
// up. The next call decodes them again.
void ForgetCachedImages();
