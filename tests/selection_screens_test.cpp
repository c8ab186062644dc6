// One screenshot of each selection dialog and mode, taken while no other test
// shows a window.
#include "Registry.h"
#include "SelectionDriver.h"

using namespace kvtest;
using namespace seltest;

namespace {

// Returns a new request each time, so one mode can change its options without touching another's.
DigitalIdRequest ThreeIds()
{
    DigitalIdRequest request;
    request.records = {
        {"alice@corp.example", "2025-01-01 08:00:00", "2027-01-01 08:00:00", Handle(1)},
        {"alice.signing@corp.example", "2025-06-15 12:30:00", "2026-06-15 12:30:00", Handle(2)},
        {"bob@corp.example", "2024-03-01 00:00:00", "2028-03-01 00:00:00", Handle(3)},
    };
    request.defaultIndex = 1;
    return request;
}

} // namespace

TEST(SelectionScreens, EachDialogAndMode)
{
    // The countdown shown is the default one.
    DeleteRegistryTree(L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\CSP");
    const std::vector<TokenListEntry> tokens = {
        {"Demo Token", "0001 2345 6789", 1}, {"Signature Card", "0002 9876 5432", 2}, {"Travel Key", "0003", 3}};
    // The empty vector is spelled out because both pairs must have the same type for the braced
    // list to be deduced; make_pair turns the names, of different lengths, into plain pointers.
    for (const auto& shot : {std::make_pair("token-selection", tokens),
                             std::make_pair("token-selection-empty", std::vector<TokenListEntry>())}) {
        TokenSelection session(shot.second);
        ASSERT_TRUE(session.Opened());
        Screenshot(shot.first);
        CloseBox(session.dialog);
        // Closing the dialog gives this status with tokens in the list and without.
        EXPECT_EQ(session.Status(), 0x80003001u);
    }

    DigitalIdRequest plain = ThreeIds();
    DigitalIdRequest alwaysUse = ThreeIds();
    alwaysUse.showAlwaysUse = true;
    // Copied after showAlwaysUse is set, so the countdown mode shows the checkbox too.
    DigitalIdRequest countdown = alwaysUse;
    countdown.autoSelect = true;
    // Has no records but both options on, to show what the dialog makes of them with an empty
    // list.
    DigitalIdRequest empty;
    empty.showAlwaysUse = true;
    empty.autoSelect = true;
    const std::pair<const char*, DigitalIdRequest> shots[] = {
        {"digital-id-selection", plain},
        {"digital-id-selection-always-use", alwaysUse},
        {"digital-id-selection-countdown", countdown},
        {"digital-id-selection-empty", empty},
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.first);
        DigitalIdSelection session(shot.second);
        ASSERT_TRUE(session.Opened());
        // Clicked in one mode only, so the pictures show the checkbox both after a click and as
        // the dialog opens.
        if (shot.second.showAlwaysUse && !shot.second.autoSelect)
            Click(session.alwaysUse);
        Screenshot(shot.first);
        Click(session.cancel);
        EXPECT_EQ(session.Status(), 0x80003001u);
    }
}
