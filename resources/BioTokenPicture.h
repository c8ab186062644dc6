// The picture of the biometric notice: a complete PNG file (154x140, palette,
// transparent background) in the library's data, with its byte count beside
// it. The build generates both from resources/biotoken.png.
#pragma once

#include <cstdint>

extern const unsigned char g_bioTokenPicture[];
extern const int32_t g_bioTokenPictureSize;
