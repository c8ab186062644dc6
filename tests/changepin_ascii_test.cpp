// "LimitPinToAscii" as the change dialog reads it when it opens: whether the
// new PIN and its confirmation take characters beyond ASCII (the first field
// always does), and new PINs of such characters measured and handed back in
// UTF-8 bytes. The process sees a machine registry of its own, so no other
// test program's settings come into it.
#include "AsciiLimitCases.h"
#include "changepin_driver.h"

using namespace kvtest;
using namespace changepintest;

namespace {

const wchar_t kLimit[] = L"LimitPinToAscii";
const wchar_t kAccented[] = L"\x00E9";

// Which of the three fields took an accented letter typed into each.
std::vector<size_t> TakesAccents(const ChangeSession& session)
{
    std::vector<size_t> taken;
    for (Field field : {kFirst, kNew, kConfirm}) {
        session.Type(field, kAccented);
        taken.push_back(session.Masks(field));
    }
    return taken;
}

// The setting, for this process alone, that lets new PINs hold accents.
class AccentsAllowed : public PrivateMachineSettings {
public:
    AccentsAllowed() { SetDword(kLimit, 0); }
};

} // namespace

TEST(LimitPinToAscii, TheSettingDecidesForTheNewPinOnly)
{
    for (const AsciiLimitCase& c : AsciiLimitCases()) {
        SCOPED_TRACE(c.what);
        PrivateMachineSettings settings;
        ApplyAsciiLimit(c, settings);
        for (ChangeExport call : {ChangeExport::Change, ChangeExport::Unblock}) {
            ChangeRequest request;
            request.call = call;
            ChangeSession session(request);
            ASSERT_TRUE(session.Opened());
            const size_t newTakes = c.limited ? 0 : 1;
            EXPECT_EQ(TakesAccents(session), (std::vector<size_t>{1, newTakes, newTakes}));
            EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
        }
    }
}

TEST(LimitPinToAscii, AccentedNewPinsCountTheirUtf8Bytes)
{
    const AccentsAllowed allowed;
    struct Step {
        Field field;
        const wchar_t* typed;
        bool okEnabled;
        std::vector<bool> ticks; // minimum, maximum, equality
    };
    const Step steps[] = {
        {kNew, L"\x00E9\x00E9", false, {false, true, false}},
        {kConfirm, L"\x00E9\x00E9", true, {true, true, true}},
        {kNew, L"\x00E9", false, {true, true, false}},
        {kConfirm, L"\x00E9", true, {true, true, true}},
        {kNew, L"\x00E9\x00E9", false, {true, false, false}},
        {kConfirm, L"\x00E9\x00E9", false, {true, false, true}},
    };
    ChangeSession session(ChangeRequest{});
    ASSERT_TRUE(session.Opened());
    for (const Step& step : steps) {
        session.Type(step.field, step.typed);
        EXPECT_EQ(session.OkEnabled(), step.okEnabled);
        EXPECT_EQ(session.RuleTicks(), step.ticks);
    }
    EXPECT_EQ(session.ClickCancel(), KVDLG1_E_NOT_CONFIRMED);
}

TEST(LimitPinToAscii, AnAccentedNewPinIsHandedBackInUtf8)
{
    const AccentsAllowed allowed;
    struct Case {
        const char* what;
        uint32_t newCapacity;
        uint32_t status;
    };
    const Case cases[] = {
        {"six bytes into six", 6, KVDLG1_OK},
        {"six bytes into five: neither code", 5, KVDLG1_E_NOT_DELIVERED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeRequest request;
        request.newCapacity = c.newCapacity;
        ChangeSession session(request);
        ASSERT_TRUE(session.Opened());
        session.Type(kFirst, L"1234");
        session.Type(kNew, L"\x00E9" L"1\x20AC");
        session.Type(kConfirm, L"\x00E9" L"1\x20AC");
        ASSERT_TRUE(session.OkEnabled());
        EXPECT_EQ(session.ClickOk(), c.status);
        if (c.status == KVDLG1_OK) {
            EXPECT_EQ(session.NewBytes(), (std::vector<uint8_t>{0xC3, 0xA9, '1', 0xE2, 0x82, 0xAC}));
            EXPECT_EQ(session.OldBytes(), Utf8("1234"));
        } else {
            EXPECT_TRUE(session.Untouched());
        }
    }
}
