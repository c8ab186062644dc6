#include "SignatureBitmap.h"

#include "SignaturePicture.h"

#include <wx/image.h>
#include <wx/mstream.h>

wxBitmap SignatureBitmap()
{
    wxMemoryInputStream stream(g_signaturePicture, static_cast<size_t>(g_signaturePictureSize));
    const wxImage image(stream, wxBITMAP_TYPE_PNG, -1);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}
