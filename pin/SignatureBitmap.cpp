/*
 * Wraps the PNG bytes in a memory stream, decodes them and keeps the result through CachedBitmap.
 */
#include "SignatureBitmap.h"

#include "ImageCache.h"
#include "SignaturePicture.h"

#include <wx/image.h>
#include <wx/mstream.h>

namespace {

wxBitmap DecodeSignatureBitmap()
{
    wxMemoryInputStream stream(g_signaturePicture, static_cast<size_t>(g_signaturePictureSize));
    // wxImage needs its PNG handler registered first; without it IsOk fails.
    const wxImage image(stream, wxBITMAP_TYPE_PNG, -1);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

} // namespace

wxBitmap SignatureBitmap()
{
    return CachedBitmap(wxS("signature"), DecodeSignatureBitmap);
}
