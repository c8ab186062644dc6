// The picture of the signature PIN dialogs: a complete PNG file (300x248) in
// the library's data, with its byte count beside it. The build generates both
// from resources/signature.png.
#pragma once

#include <cstdint>

extern const unsigned char g_signaturePicture[];
extern const int32_t g_signaturePictureSize;
