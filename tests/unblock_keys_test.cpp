// The unblock dialogs with real keyboard input, alone on the desktop: Escape
// cancels both, and each dialog and mode is photographed as the user sees it.
#include "unblock_driver.h"

using namespace kvtest;
using namespace unblocktest;

TEST(UnblockDialogsKeys, EscapeCancelsAndReportsNothing)
{
    {
        SCOPED_TRACE("challenge and response");
        CrSession session(CrRequest{});
        ASSERT_TRUE(session.Opened());
        // Sixteen hex digits make the 8 bytes the default request asks for, and the PIN has the
        // minimum of 4 characters and is confirmed. With every rule met, OK is enabled, so Escape
        // has a complete input to discard.
        TypeText(session.response, L"0123456789ABCDEF");
        TypeText(session.newPin, L"1234");
        TypeText(session.confirm, L"1234");
        ASSERT_TRUE(session.OkEnabled());
        // Sent to an edit field, so the test also covers that the field does not keep Escape to
        // itself.
        PressRealKey(session.confirm, VK_ESCAPE);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_TRUE(session.Untouched());
    }
    const uint32_t codes[] = {0, 1};
    for (bool crOnly : {false, true}) {
        SCOPED_TRACE(crOnly ? "unblock method, challenge and response only" : "unblock method");
        MethodSession session(crOnly, codes, 2);
        ASSERT_TRUE(session.Opened());
        PressRealKey(session.dialog, VK_ESCAPE);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
        // The outputs still hold the values they started with, in both modes.
        EXPECT_EQ(session.method, 0x5A5A5A5Au);
        EXPECT_EQ(session.algorithmIndex, 0x5A5A5A5Au);
    }
}

TEST(UnblockDialogsKeys, Pictures)
{
    {
        CrRequest request;
        request.label = "Demo Token";
        request.serial = "KV2000427315";
        // Twenty bytes instead of the default eight, so the picture shows the panel with a longer
        // challenge.
        request.challenge = {0x3A, 0x91, 0x0C, 0xF4, 0x7E, 0x25, 0xB8, 0x6D, 0x10, 0x22,
                             0x34, 0x46, 0x58, 0x6A, 0x7C, 0x8E, 0x90, 0xA2, 0xB4, 0xC6};
        CrSession session(request);
        ASSERT_TRUE(session.Opened());
        Screenshot("cr_unblock");
        TypeText(session.response, L"4F2A 9C01 77E3 B5D8");
        TypeText(session.newPin, L"123456");
        // Differs from the new PIN, so the picture shows the equality rule unmet beside a PIN of 6
        // characters that fits the range from 4 to 8.
        TypeText(session.confirm, L"1234");
        Screenshot("cr_unblock_typed");
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
    // 7 is not a known code, so the list in the picture has two entries, the one for code 1 first.
    const uint32_t codes[] = {1, 7, 0};
    for (bool crOnly : {false, true}) {
        MethodSession session(crOnly, codes, 3);
        ASSERT_TRUE(session.Opened());
        Screenshot(crOnly ? "unblock_method_cr_only" : "unblock_method");
        // With the off-line method alone the radio buttons are hidden and the list is enabled from
        // the start, so there is no second state to photograph.
        if (!crOnly) {
            Click(session.offline);
            Settle(session.dialog);
            Screenshot("unblock_method_offline");
        }
        Click(session.cancel);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
    }
}
