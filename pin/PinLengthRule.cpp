/*
 * Measures a PIN field in UTF-8 bytes, undoes an edit that exceeds the maximum and reports whether
 * the remaining text meets the minimum.
 */
#include "PinLengthRule.h"

#include "PinText.h"
#include "SecureMemory.h"
#include "SecureTextControl.h"

bool CheckPinLength(CSecureTextControl* field, wxString& lastText, uint32_t minLen, uint32_t maxLen)
{
    wxString text = field->GetLineText(0);
    CWipeOnExit wipe(text);
    size_t bytes = 0;
    bool valid = Utf8Length(text, &bytes);
    if (valid && maxLen != 0 && bytes > maxLen) {
        field->SetValue(lastText);
        field->SetInsertionPointEnd();
        SecureWipe(text);
        // Measured again because the result must describe the restored text, not the rejected one.
        text = field->GetLineText(0);
        valid = Utf8Length(text, &bytes);
    }
    // Overwritten before it takes the new text, which may need new storage.
    SecureWipe(lastText);
    lastText = text;
    return valid && bytes >= minLen;
}
