// One screenshot of each mode of the PIN change dialog, taken while no other
// test's dialog can stand in front of it (the group runs alone).
#include "changepin_driver.h"

using namespace kvtest;
using namespace changepintest;

TEST(ChangePinScreenshots, OfEachMode)
{
    struct Case {
        const char* name;
        ChangeExport call;
        bool noFailures;
    };
    const Case cases[] = {
        {"changepin_change", ChangeExport::Change, false},
        {"changepin_transport", ChangeExport::Transport, true},
        {"changepin_unblock", ChangeExport::Unblock, false},
    };
    for (const Case& c : cases) {
        ChangeRequest request;
        request.call = c.call;
        request.label = "Demo Token";
        request.noFailures = c.noFailures;
        request.firstPrompt = true;
        ChangeSession session(request);
        ASSERT_TRUE(session.Opened());
        session.Type(kFirst, L"123456");
        session.Type(kNew, L"2468");
        session.Type(kConfirm, L"246");
        Screenshot(c.name);
        EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
    }
}

TEST(ChangePinScreenshots, OfThePolicedChange)
{
    // Every light colour at once: the distance rule broken, the history left to
    // the token, the restriction switched off.
    Policy policy;
    policy.Distance();
    policy.Classes();
    policy.History(5);
    ChangeRequest request = Policed(&policy.source, 6, 12);
    request.label = "Demo Token";
    ChangeSession session(request);
    ASSERT_TRUE(session.Opened());
    session.Type(kNew, L"abcdef");
    session.Type(kConfirm, L"abcdef");
    Screenshot("changepin_policed");
    EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
}
