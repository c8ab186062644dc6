// The length rules of a PIN field that never keeps more than its maximum: a
// change that makes the text longer is undone as soon as the field is measured.
#pragma once

#include <wx/string.h>

#include <cstdint>

class CSecureTextControl;

// Puts lastText back into the field when the field's text has more than
// maxLen UTF-8 bytes (maxLen 0: no maximum), makes the field's text the last
// accepted one (the old one overwritten) and tells whether it has at least
// minLen bytes. A text without a UTF-8 form never meets the minimum.
bool CheckPinLength(CSecureTextControl* field, wxString& lastText, uint32_t minLen, uint32_t maxLen);
