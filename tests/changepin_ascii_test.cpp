// "LimitPinToAscii" as the change dialog reads it when it opens: whether the
// new PIN and its confirmation take characters beyond ASCII (the first field
// always does), and new PINs of such characters measured and handed back in
// UTF-8 bytes. The process sees a machine registry of its own, so no other
// test program's settings come into it.
#include "changepin_driver.h"

#include "support/Registry.h"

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
    struct Case {
        const char* what;
        bool key;
        DWORD type; // 0: no value
        std::vector<unsigned char> value;
        bool limited;
    };
    const Case cases[] = {
        {"no settings key", false, 0, {}, true},
        {"the key without the value", true, 0, {}, false},
        {"0", true, REG_DWORD, {0, 0, 0, 0}, false},
        {"1", true, REG_DWORD, {1, 0, 0, 0}, true},
        {"0x100: only non-zero counts", true, REG_DWORD, {0, 1, 0, 0}, true},
        {"REG_SZ \"0\": not a number", true, REG_SZ, {'0', 0, 0, 0}, true},
        {"REG_BINARY of four zero bytes", true, REG_BINARY, {0, 0, 0, 0}, true},
        {"a REG_DWORD of two bytes", true, REG_DWORD, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateMachineSettings settings;
        if (c.key)
            settings.CreateKey();
        if (c.type)
            settings.SetValue(kLimit, c.type, c.value.data(), static_cast<DWORD>(c.value.size()));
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
