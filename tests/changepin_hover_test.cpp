// The traffic lights' tooltips as the user gets them, in two policed dialogs
// in a row: the texts the thread's tooltip control holds, its timing (at once,
// and up for 32767 ms, also after the dialog), and the tooltip shown when the
// mouse rests on a light. Real mouse input and the focus, so the group runs
// alone.
#include "changepin_driver.h"

#include <commctrl.h>

using namespace kvtest;
using namespace changepintest;

TEST(PolicedChangeTooltips, TwoDialogsInARowBothShowTheirTooltips)
{
    const std::wstring tooWeak =
        L"PIN too weak:\ndistance between consecutive characters is equal to 1\n It has to be greater than 1.";
    Policy policy;
    policy.Distance();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ChangeSession session(Policed(&policy.source));
        ASSERT_TRUE(session.Opened());
        // The dialog's finish gives the focus to the first field.
        EXPECT_EQ(FocusOf(session.dialog), session.fields[kFirst]);
        HWND distance = session.LightWindow(2);
        ASSERT_NE(distance, nullptr);
        EXPECT_EQ(ToolTipOf(distance), kDistanceRule);
        session.Type(kNew, L"4321");
        EXPECT_EQ(ToolTipOf(distance), kDistanceRule + tooWeak);
        const std::vector<HWND> controls = ToolTipControls(GetWindowThreadProcessId(session.dialog, nullptr));
        ASSERT_EQ(controls.size(), 1u) << "the toolkit's one tooltip control";
        EXPECT_EQ(SendMessageW(controls[0], TTM_GETDELAYTIME, TTDT_INITIAL, 0), 0);
        EXPECT_EQ(SendMessageW(controls[0], TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 32767);

        ASSERT_TRUE(HoverUntilToolTipShows(distance, kWaitMs));
        if (round == 1)
            Screenshot("changepin_policed_tooltip");
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
        // The timing stays for every window shown later.
        ASSERT_TRUE(IsWindow(controls[0]));
        EXPECT_EQ(SendMessageW(controls[0], TTM_GETDELAYTIME, TTDT_INITIAL, 0), 0);
        EXPECT_EQ(SendMessageW(controls[0], TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 32767);
    }
}
