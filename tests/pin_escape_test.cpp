// Escape cancels both PIN dialogs whatever the field holds and leaves the
// caller's buffer untouched.
#include "pin_driver.h"

using namespace kvtest;
using namespace pintest;

TEST(PinDialogsEscape, CancelsAndLeavesTheBufferUntouched)
{
    struct Case {
        const char* what;
        PinExport call;
        const wchar_t* typed;
    };
    // With a minimum of 4 bytes the empty field leaves OK disabled, while "1234" enables it.
    // Escape is thus tried in both states of the button, and for the counter forms with a PIN that
    // could have been confirmed.
    const Case cases[] = {
        {"PIN entry, empty field", PinExport::Pin, L""},
        {"PIN entry, valid PIN", PinExport::Pin, L"1234"},
        {"PIN entry counter form, valid PIN", PinExport::PinEx, L"1234"},
        {"signature PIN, empty field", PinExport::Legal, L""},
        {"signature PIN, valid PIN", PinExport::Legal, L"1234"},
        {"signature PIN counter form, valid PIN", PinExport::LegalEx, L"1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinRequest request;
        request.call = c.call;
        request.minLen = 4;
        request.maxLen = 8;
        PinSession session(request);
        ASSERT_TRUE(session.Opened());
        session.Type(c.typed);
        session.Press(VK_ESCAPE);
        // Waits until the export has returned; only then is it certain that nothing more is
        // written to the buffer checked next.
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_TRUE(session.Untouched());
    }
}
