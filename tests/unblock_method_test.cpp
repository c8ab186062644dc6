// The unblock-method selection through DLG_ShowSelectUnblockMethod: the two
// methods and the algorithm part they enable, the list made of the known
// codes, and what comes back to the caller.
#include "unblock_driver.h"

using namespace kvtest;
using namespace unblocktest;

namespace {

// The list shows this text for code 0 and the next one for code 1.
const std::wstring kChallenge = L"3DES ECB Challenge/Response";
const std::wstring kWitness = L"3DES ECB Witness/Challenge/Response";
const std::vector<std::wstring> kHint = {
    L"Please select the unlocking algorithm from the drop-down box below.",
    L"Your helpdesk can tell you which algorithm you should select."};

} // namespace

TEST(UnblockMethodDialog, TheOfflineMethodEnablesTheAlgorithms)
{
    // In falling order, so that the check of the entries at the end tells the caller's order from
    // a sorted one.
    const uint32_t codes[] = {1, 0};
    MethodSession session(false, codes, 2);
    ASSERT_TRUE(session.Opened());
    EXPECT_EQ(Text(session.puk), L"Unlock PIN using the PUK");
    EXPECT_EQ(Text(session.offline), L"Unlock PIN via off-line PIN unlock");
    EXPECT_EQ(session.HintLines(), kHint);
    EXPECT_EQ(Text(session.ok), L"&OK");
    EXPECT_EQ(Text(session.cancel), L"&Cancel");
    EXPECT_TRUE(session.Visible(session.puk) && session.Visible(session.offline));
    EXPECT_TRUE(session.LineShown());

    // The radio button is given as a pointer to member, and session.*step.radio reads its handle
    // from the open session.
    struct Step {
        const char* what;
        HWND MethodSession::*radio; // clicked; null: none
        bool offline;
    };
    // The steps build on each other in one dialog. Choosing off-line twice checks that a second
    // click does not switch the algorithms off again, and the last step that they come back after
    // the PUK was chosen.
    const Step steps[] = {
        {"at the start", nullptr, false},
        {"off-line chosen", &MethodSession::offline, true},
        {"off-line chosen again", &MethodSession::offline, true},
        {"PUK chosen", &MethodSession::puk, false},
        {"off-line once more", &MethodSession::offline, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.radio) {
            Click(session.*step.radio);
            Settle(session.dialog);
        }
        EXPECT_EQ(session.Checked(session.puk), !step.offline);
        EXPECT_EQ(session.Checked(session.offline), step.offline);
        EXPECT_EQ(IsEnabled(session.combo), step.offline);
        EXPECT_EQ(session.HintEnabled(), step.offline);
        EXPECT_EQ(session.HintDisabled(), !step.offline);
        EXPECT_TRUE(IsEnabled(session.ok));
        // The selection stays while the list is disabled.
        EXPECT_EQ(session.Selection(), 0);
    }
    // Read after all the switching, so this also shows that disabling the list does not empty it.
    EXPECT_EQ(session.Entries(), (std::vector<std::wstring>{kWitness, kChallenge}));
    Click(session.cancel);
    EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
}

TEST(UnblockMethodDialog, OnlyTheOfflineMethodShowsJustTheAlgorithms)
{
    const uint32_t codes[] = {0, 1};
    MethodSession session(true, codes, 2);
    ASSERT_TRUE(session.Opened());
    EXPECT_FALSE(session.Visible(session.puk));
    EXPECT_FALSE(session.Visible(session.offline));
    EXPECT_FALSE(session.LineShown());
    // The hidden radio button is still the checked one, which agrees with the method 2 that OK
    // reports below.
    EXPECT_TRUE(session.Checked(session.offline));
    EXPECT_FALSE(session.Checked(session.puk));
    EXPECT_TRUE(IsEnabled(session.combo));
    EXPECT_TRUE(session.HintEnabled());
    EXPECT_EQ(session.HintLines(), kHint);
    EXPECT_EQ(session.Entries(), (std::vector<std::wstring>{kChallenge, kWitness}));
    // Moves from position 0 to 1, the index expected after OK.
    session.Step(1);
    Click(session.ok);
    EXPECT_EQ(session.Result(), KVDLG1_OK);
    EXPECT_EQ(session.method, 2u);
    EXPECT_EQ(session.algorithmIndex, 1u);
}

TEST(UnblockMethodDialog, TheListHoldsTheKnownCodesOnly)
{
    // nullCodes is a field of its own because data() of an empty vector need not be null, so an
    // empty list of codes could not stand for a null pointer.
    struct Case {
        const char* what;
        std::vector<uint32_t> codes;
        bool nullCodes;
        uint32_t count;
        std::vector<std::wstring> entries;
    };
    // Unknown codes are dropped and the rest keep their order. {0, 7, 0} loses the 7 but keeps
    // both zeros, so a repeated code makes two equal lines; {0, 1} with a count of 1 stops before
    // the second code.
    const Case cases[] = {
        {"1, 0", {1, 0}, false, 2, {kWitness, kChallenge}},
        {"an unknown code first", {5, 1}, false, 2, {kWitness}},
        {"a code repeated", {0, 7, 0}, false, 3, {kChallenge, kChallenge}},
        {"only unknown codes", {2, 0xFFFFFFFF}, false, 2, {}},
        {"no codes", {}, false, 0, {}},
        {"null codes with a count", {}, true, 3, {}},
        {"the count limits the codes read", {0, 1}, false, 1, {kChallenge}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MethodSession session(false, c.nullCodes ? nullptr : c.codes.data(), c.count);
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(session.Entries(), c.entries);
        // A list with entries starts at the first one; an empty one has no selection.
        EXPECT_EQ(session.Selection(), c.entries.empty() ? -1 : 0);
        Click(session.cancel);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
    }
}

TEST(UnblockMethodDialog, OkReportsTheMethodAndThePositionInTheList)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> codes;
        std::function<void(MethodSession&)> choose;
        uint32_t method;
        uint32_t index;
    };
    // The list is disabled until the dialog has handled this click, so Settle has to come before a
    // case sends arrow keys to it.
    auto offline = [](MethodSession& s) {
        Click(s.offline);
        Settle(s.dialog);
    };
    auto puk = [](MethodSession& s) {
        Click(s.puk);
        Settle(s.dialog);
    };
    // The index is the position in the list shown, neither the code nor its place in the caller's
    // array: of {5, 1} the 5 is dropped, so code 1 is reported as 0. It is reported for the PUK
    // too, as in the third case, where method 1 comes with index 1. An empty list gives
    // 0xFFFFFFFF, the combo box's -1 as an unsigned number, and OK still succeeds.
    const Case cases[] = {
        {"nothing touched", {0, 1}, [](MethodSession&) {}, 1, 0},
        {"off-line, the second algorithm", {0, 1}, [&](MethodSession& s) { offline(s); s.Step(1); }, 2, 1},
        {"off-line, the second algorithm, then the PUK", {0, 1},
         [&](MethodSession& s) { offline(s); s.Step(1); puk(s); }, 1, 1},
        {"positions count the known codes only", {5, 1}, [&](MethodSession& s) { offline(s); }, 2, 0},
        {"an empty list", {9}, [&](MethodSession& s) { offline(s); }, 2, 0xFFFFFFFF},
        {"an empty list, nothing touched", {}, [](MethodSession&) {}, 1, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MethodSession session(false, c.codes.data(), static_cast<uint32_t>(c.codes.size()));
        ASSERT_TRUE(session.Opened());
        c.choose(session);
        Click(session.ok);
        EXPECT_EQ(session.Result(), KVDLG1_OK);
        EXPECT_EQ(session.method, c.method);
        EXPECT_EQ(session.algorithmIndex, c.index);
    }
}

TEST(UnblockMethodDialog, CancelAndTheCloseBoxReportNothing)
{
    const uint32_t codes[] = {0, 1};
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        MethodSession session(false, codes, 2);
        ASSERT_TRUE(session.Opened());
        // Moves the dialog away from its starting state, so there is a changed choice that must
        // not reach the caller.
        Click(session.offline);
        Settle(session.dialog);
        if (closeBox)
            CloseBox(session.dialog);
        else
            Click(session.cancel);
        EXPECT_EQ(session.Result(), KVDLG1_E_NOT_CONFIRMED);
        EXPECT_EQ(session.method, 0x5A5A5A5Au);
        EXPECT_EQ(session.algorithmIndex, 0x5A5A5A5Au);
    }
}

TEST(UnblockMethodDialog, NullOutputsAreRefusedAndNothingShows)
{
    const uint32_t codes[] = {0};
    // Each call below leaves out one output and passes the other. Both must still be 7 afterwards,
    // so a refused call may not write even the output it was given.
    uint32_t method = 7, index = 7;
    // Called directly and not through a session, since no dialog is expected and the call returns
    // by itself. The two calls cover both modes.
    EXPECT_EQ(KV(DLG_ShowSelectUnblockMethod)(0, codes, 1, nullptr, &index), KVDLG1_E_NOT_DELIVERED);
    EXPECT_EQ(KV(DLG_ShowSelectUnblockMethod)(1, codes, 1, &method, nullptr), KVDLG1_E_NOT_DELIVERED);
    EXPECT_EQ(method, 7u);
    EXPECT_EQ(index, 7u);
    EXPECT_TRUE(TopWindows().empty()) << "a refused call showed a window";
}
