// The picture of a legally binding signature, shown by the signature PIN
// dialog and the PIN-pad prompt: decoded once from the PNG in the library's data.
#pragma once

#include <wx/bitmap.h>

// The decoded picture (300x248); an empty bitmap when it cannot be decoded.
wxBitmap SignatureBitmap();
