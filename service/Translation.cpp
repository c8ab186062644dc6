// Launcher of the translation and locale queries.
#include "DllApp.h"
#include "Launchers.h"
#include "MessageIds.h"

#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include <cstring>

namespace {

wxString LookUp(const wxString& msgid)
{
    // The catalog keeps its header under the empty msgid; that is no translation.
    if (msgid.empty())
        return msgid;
    auto* app = static_cast<CDllApp*>(wxTheApp);
    wxLocale* locale = app ? app->GetLocale() : nullptr;
    return locale ? wxString(locale->GetString(msgid)) : msgid;
}

// Copies the text with its terminator when the capacity exceeds its length n;
// the size field receives n + 1 in every case.
template <typename Unit>
void Answer(TranslationReply* reply, const Unit* text, uint64_t n)
{
    const uint64_t capacity = *reply->size;
    *reply->size = n + 1;
    if (capacity <= n) {
        reply->result = kStatusBufferTooSmall;
        return;
    }
    Unit* buffer = static_cast<Unit*>(reply->buffer);
    std::memcpy(buffer, text, n * sizeof(Unit));
    buffer[n] = 0;
    reply->result = kStatusOk;
}

void AnswerUtf16(TranslationReply* reply, const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    Answer(reply, wide.c_str(), wide.size());
}

} // namespace

bool HandleTranslation(CMessage* message)
{
    auto* reply = static_cast<TranslationReply*>(message->GetReply());
    switch (message->GetId()) {
    case kMsgTranslateUtf8: {
        const char* msgid = reinterpret_cast<const char*>(message->GetParam());
        // A copy: utf8_str() of a temporary string points into that string.
        const wxCharBuffer utf8(LookUp(wxString::FromUTF8(msgid ? msgid : "")).utf8_str());
        Answer(reply, utf8.data(), utf8.length());
        return true;
    }
    case kMsgTranslateUtf16: {
        const wchar_t* msgid = reinterpret_cast<const wchar_t*>(message->GetParam());
        AnswerUtf16(reply, LookUp(msgid ? wxString(msgid) : wxString()));
        return true;
    }
    case kMsgLocaleName: {
        auto* app = static_cast<CDllApp*>(wxTheApp);
        wxLocale* locale = app ? app->GetLocale() : nullptr;
        AnswerUtf16(reply, locale ? locale->GetCanonicalName() : wxString());
        return true;
    }
    default:
        return false;
    }
}
