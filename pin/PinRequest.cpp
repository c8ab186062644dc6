/*
 * Turns the caller's label into a toolkit string and copies a confirmed PIN, as UTF-8 without a
 * terminator, into the caller's buffer.
 */
#include "PinRequest.h"

#include <cstring>

wxString CallerLabel(const char* utf8)
{
    return utf8 ? wxString::FromUTF8(utf8) : wxString();
}

void HandOverPin(const wxString& pin, PinReply* reply)
{
    const CPinUtf8 bytes(pin);
    if (!bytes.IsOk()) {
        reply->result = kResultCancel;
        return;
    }
    PinBuffer* buffer = reply->pin;
    // Here length is still the buffer's capacity; on success it becomes the byte count.
    if (bytes.Size() > buffer->length) {
        reply->result = kResultTooLong;
        return;
    }
    if (bytes.Size() != 0)
        std::memcpy(buffer->data, bytes.Data(), bytes.Size());
    buffer->length = static_cast<uint32_t>(bytes.Size());
}
