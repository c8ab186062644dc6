// The enrolment hint ended from the keyboard: Escape clicks its only button,
// OK, and the enrolment goes on. Real key input: the tests run alone.
#include "Async.h"
#include "Library.h"
#include "NoticeDriver.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

using namespace kvtest;

TEST(EnrolmentHintKeys, EscapeClicksOkAndTheEnrolmentGoesOn)
{
    PrivateMachineSettings machine;
    machine.SetDword(L"ShowEnrolmentHint", 1);
    uint32_t out = 0;
    auto enrolment = Async([&] { return KV(DLG_ShowSupertokenEnrolDlg)(&out); });
    HWND hint = WaitForWindow(kHintTitle);
    ASSERT_NE(hint, nullptr);
    PressRealKey(hint, VK_ESCAPE);
    EXPECT_EQ(enrolment.Get(), 0u);
    EXPECT_EQ(out, 1u);
    EXPECT_FALSE(IsWindow(hint));
    DWORD value = 0;
    EXPECT_TRUE(ReadRegistryDword(kSettingsKey, L"ShowEnrolmentHint", &value));
    EXPECT_EQ(value, 1u) << "the key stored nothing";
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
}
