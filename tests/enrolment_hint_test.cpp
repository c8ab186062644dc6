// The fingerprint enrolment hint that DLG_ShowSupertokenEnrolDlg shows first:
// what it says, when the registry setting "ShowEnrolmentHint" shows it, its
// check box writing the setting at each click, and a key that cannot be
// written. Each test sees machine settings of its own process.
#include "Async.h"
#include "ImportPatch.h"
#include "Library.h"
#include "NoticeDriver.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

#include <aclapi.h>


using namespace kvtest;

namespace {

const wchar_t kValue[] = L"ShowEnrolmentHint";
constexpr int kCheckBoxId = 13568;

const std::vector<std::wstring> kExplanation = {
    L"You are about to enrol a (new) finger on the Lumetra Bio Token. This enrolment",
    L"process is carried out in 3 scans. The title bar of the window prompting",
    L"you to swipe your finger over the sensor and the number in the window indicates",
    L"which scan is being made. The process automatically terminates when you",
    L"have made the three scans. It is important that you use exactly the same",
    L"finger in all three scans.",
};

// DLG_ShowSupertokenEnrolDlg on a thread of its own; its out value comes back
// with the status.
struct Enrolment {
    uint32_t out = 0;
    AsyncCall<uint32_t> call{[this] { return KV(DLG_ShowSupertokenEnrolDlg)(&out); }};
};

// The value, with the key kept as it is; absent when it is not there.
struct Setting {
    bool present = false;
    DWORD value = 0;
};

Setting ReadSetting()
{
    Setting setting;
    setting.present = ReadRegistryDword(kSettingsKey, kValue, &setting.value);
    return setting;
}

// The library's settings as this process alone sees them, with the value as a
// case needs it: a DWORD, the key without the value (kNoValue), or no key at
// all (kNoKey).
constexpr long long kNoValue = -1;
constexpr long long kNoKey = -2;

class SettingFor {
public:
    explicit SettingFor(long long value)
    {
        if (value >= 0)
            m_machine.SetDword(kValue, static_cast<DWORD>(value));
        else if (value == kNoValue)
            m_machine.CreateKey();
    }

private:
    PrivateMachineSettings m_machine;
};

// The settings key's security refuses setting values to everyone for a while;
// reading, and everything else, stays allowed. The key's own security comes
// back afterwards. Wine enforces the key's security for every caller.
class ReadOnlySettingsKey {
public:
    ReadOnlySettingsKey()
    {
        HKEY key = Open();
        if (!key)
            return;
        DWORD size = 0;
        RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
        m_saved.resize(size);
        if (RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, m_saved.data(), &size) != ERROR_SUCCESS)
            m_saved.clear();

        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
        alignas(ACL) unsigned char buffer[256];
        auto* acl = reinterpret_cast<PACL>(buffer);
        InitializeAcl(acl, sizeof buffer, ACL_REVISION);
        AddAccessDeniedAce(acl, ACL_REVISION, KEY_SET_VALUE, everyone);
        AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, everyone);
        SECURITY_DESCRIPTOR descriptor;
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
        m_applied = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
        FreeSid(everyone);
        RegCloseKey(key);
        EXPECT_TRUE(m_applied) << "the key's security could not be set";
        HKEY probe = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &probe),
                  ERROR_ACCESS_DENIED)
            << "the key can still be written";
    }
    ~ReadOnlySettingsKey()
    {
        if (!m_applied || m_saved.empty())
            return;
        if (HKEY key = Open()) {
            EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, m_saved.data()), ERROR_SUCCESS);
            RegCloseKey(key);
        }
    }

private:
    static HKEY Open()
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, READ_CONTROL | WRITE_DAC | KEY_WOW64_32KEY, &key),
                  ERROR_SUCCESS);
        return key;
    }
    std::vector<unsigned char> m_saved;
    bool m_applied = false;
};

struct ShownHint {
    HWND window = nullptr;
    HWND checkBox = nullptr;
    HWND ok = nullptr;
};

ShownHint WaitForHint()
{
    ShownHint hint;
    hint.window = WaitForWindow(kHintTitle);
    if (hint.window) {
        hint.checkBox = Control(hint.window, kCheckBoxId);
        hint.ok = Control(hint.window, 5100);
    }
    return hint;
}

bool Ticked(HWND checkBox)
{
    return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Ends the hint with OK and waits for the enrolment notice that follows it.
void FinishEnrolment(const ShownHint& hint, Enrolment& enrolment)
{
    Click(hint.ok);
    EXPECT_EQ(enrolment.call.Get(), 0u);
    EXPECT_EQ(enrolment.out, 1u);
    EXPECT_FALSE(IsWindow(hint.window)) << "the hint is gone when the call returns";
    EXPECT_EQ(CountWindows(L"Lumetra Bio Token - enrolling finger (scan 1)"), 1u);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
}

// An enrolment in which no hint comes: the call goes straight on to the notice.
void ExpectNoHint()
{
    Enrolment enrolment;
    EXPECT_EQ(enrolment.call.Get(), 0u) << "the enrolment waited (for a hint?)";
    EXPECT_EQ(enrolment.out, 1u);
    EXPECT_EQ(CountWindows(kHintTitle), 0u);
    EXPECT_EQ(CountWindows(L"Lumetra Bio Token - enrolling finger (scan 1)"), 1u);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
}

} // namespace

TEST(EnrolmentHint, ExplainsTheThreeScansBeforeTheNoticeComes)
{
    SettingFor show(1);
    Enrolment enrolment;
    const ShownHint hint = WaitForHint();
    ASSERT_NE(hint.window, nullptr);
    const LONG_PTR style = GetWindowLongPtrW(hint.window, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, no close box";
    EXPECT_TRUE(GetWindowLongPtrW(hint.window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(StaticTexts(hint.window), kExplanation);
    ASSERT_NE(hint.checkBox, nullptr);
    EXPECT_EQ(Text(hint.checkBox), L"Show this window during the next enrolment procedure");
    EXPECT_TRUE(Ticked(hint.checkBox));
    EXPECT_TRUE(IsEnabled(hint.checkBox));
    ASSERT_NE(hint.ok, nullptr);
    EXPECT_EQ(Text(hint.ok), L"&OK");
    EXPECT_EQ(Control(hint.window, 5101), nullptr) << "OK is the only button";
    EXPECT_EQ(ChildrenOfClass(hint.window, L"Button").size(), 2u);

    EXPECT_FALSE(enrolment.call.Done()) << "the caller waits while the hint is up";
    EXPECT_EQ(CountWindows(kBioTitle) + CountWindows(L"Lumetra Bio Token - enrolling finger (scan 1)"), 0u)
        << "the notice comes after the hint";
    Screenshot("enrolment-hint");
    FinishEnrolment(hint, enrolment);
    EXPECT_EQ(ReadSetting().value, 1u) << "OK writes nothing";
}

// What the setting says: 0 alone turns the hint off; a missing value or key
// shows it, and without a key the box cannot store a choice.
TEST(EnrolmentHint, TheSettingDecidesWhetherItIsShown)
{
    struct Case {
        const char* what;
        long long value;
        bool shown;
        bool boxEnabled;
    };
    const Case cases[] = {
        {"value 1", 1, true, true},
        {"value 7", 7, true, true},
        {"value missing", kNoValue, true, true},
        {"value 0", 0, false, false},
        {"key missing", kNoKey, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingFor setting(c.value);
        if (!c.shown) {
            ExpectNoHint();
            continue;
        }
        Enrolment enrolment;
        const ShownHint hint = WaitForHint();
        ASSERT_NE(hint.window, nullptr);
        EXPECT_TRUE(Ticked(hint.checkBox));
        EXPECT_EQ(IsEnabled(hint.checkBox), c.boxEnabled);
        if (c.value == kNoKey)
            Screenshot("enrolment-hint-without-settings-key");
        FinishEnrolment(hint, enrolment);
        if (c.value == kNoKey) {
            EXPECT_FALSE(RegistryKeyExists(kSettingsKey)) << "the library never creates the key";
        }
    }
}

TEST(EnrolmentHint, TheBoxStoresEveryClickAtOnce)
{
    SettingFor missing(kNoValue);
    Enrolment enrolment;
    const ShownHint hint = WaitForHint();
    ASSERT_NE(hint.window, nullptr);
    for (DWORD expected : {0u, 1u, 0u}) {
        Click(hint.checkBox);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const Setting now = ReadSetting();
                return now.present && now.value == expected;
            },
            kWaitMs, "the click stored"));
        EXPECT_EQ(Ticked(hint.checkBox), expected == 1);
    }
    FinishEnrolment(hint, enrolment);
    ExpectNoHint();
}

TEST(EnrolmentHint, TicksTheBoxAgainBeforeOkLeaveOne)
{
    SettingFor show(1);
    Enrolment enrolment;
    const ShownHint hint = WaitForHint();
    ASSERT_NE(hint.window, nullptr);
    Click(hint.checkBox);
    Click(hint.checkBox);
    Settle(hint.window);
    FinishEnrolment(hint, enrolment);
    const Setting after = ReadSetting();
    EXPECT_TRUE(after.present);
    EXPECT_EQ(after.value, 1u);
    Enrolment again;
    const ShownHint next = WaitForHint();
    ASSERT_NE(next.window, nullptr);
    FinishEnrolment(next, again);
}

// A key whose security refuses to set values (a user who may not change the
// machine's settings): the hint shows with the box disabled, and an
// administrator's 0 still turns it off, as reading is allowed.
TEST(EnrolmentHint, AKeyThatCannotBeWrittenShowsTheBoxDisabled)
{
    {
        SettingFor show(1);
        ReadOnlySettingsKey readOnly;
        Enrolment enrolment;
        const ShownHint hint = WaitForHint();
        ASSERT_NE(hint.window, nullptr);
        EXPECT_TRUE(Ticked(hint.checkBox));
        EXPECT_FALSE(IsEnabled(hint.checkBox)) << "a choice the library could not store";
        Click(hint.checkBox);
        Settle(hint.window);
        EXPECT_TRUE(Ticked(hint.checkBox));
        Screenshot("enrolment-hint-read-only");
        FinishEnrolment(hint, enrolment);
        EXPECT_EQ(ReadSetting().value, 1u);
    }
    SettingFor off(0);
    ReadOnlySettingsKey readOnly;
    ExpectNoHint();
}

// The registry refuses a write after the key opened for it (the key deleted
// meanwhile): the click is not taken as stored. The box goes back to what is
// stored and takes no more clicks, as for a key that cannot be written.
LSTATUS WINAPI RefusedWrite(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD)
{
    return ERROR_KEY_DELETED;
}

TEST(EnrolmentHint, AWriteRefusedAfterTheKeyOpenedIsNotTakenAsStored)
{
    SettingFor show(1);
    Enrolment enrolment;
    const ShownHint hint = WaitForHint();
    ASSERT_NE(hint.window, nullptr);
    ASSERT_TRUE(IsEnabled(hint.checkBox));
    {
        ImportPatch refused(Library(), "ADVAPI32.dll", "RegSetValueExW", reinterpret_cast<void*>(&RefusedWrite));
        ASSERT_TRUE(refused.Applied());
        Click(hint.checkBox);
        Settle(hint.window);
    }
    EXPECT_TRUE(Ticked(hint.checkBox)) << "the box shows a choice that was not stored";
    EXPECT_FALSE(IsEnabled(hint.checkBox));
    EXPECT_EQ(ReadSetting().value, 1u);
    FinishEnrolment(hint, enrolment);
}

// The hint stands over the parent window: a caller's window owns it natively,
// a notice shown meanwhile is its parent.
TEST(EnrolmentHint, StandsOverTheParentWindow)
{
    SettingFor show(1);
    CallerWindow caller;
    ASSERT_TRUE(caller.MakeParent());
    {
        Enrolment enrolment;
        const ShownHint hint = WaitForHint();
        ASSERT_NE(hint.window, nullptr);
        EXPECT_EQ(GetWindow(hint.window, GW_OWNER), caller.top());
        FinishEnrolment(hint, enrolment);
    }
    ASSERT_EQ(KV(DLG_ShowKeyGenerationProgressDialog)(), 0u);
    HWND keyGen = WaitForWindow(kKeyGenTitle);
    ASSERT_NE(keyGen, nullptr);
    {
        Enrolment enrolment;
        const ShownHint hint = WaitForHint();
        ASSERT_NE(hint.window, nullptr);
        EXPECT_EQ(GetWindow(hint.window, GW_OWNER), keyGen);
        FinishEnrolment(hint, enrolment);
    }
    KV(DLG_HideKeyGenerationProgressDialog)();
}

// DLG_Finalize while the hint is up ends it as not delivered: the caller's
// value is not stored, nothing is written, no notice comes, and the next
// service shows the hint again.
TEST(EnrolmentHint, FinalizeEndsItAndTheNextServiceShowsItAgain)
{
    SettingFor show(1);
    {
        Enrolment enrolment;
        const ShownHint hint = WaitForHint();
        ASSERT_NE(hint.window, nullptr);
        KV(DLG_Finalize)();
        EXPECT_EQ(enrolment.call.Get(), 0x80003000u);
        EXPECT_EQ(enrolment.out, 0u);
        EXPECT_FALSE(IsWindow(hint.window));
        EXPECT_EQ(CountWindows(L"Lumetra Bio Token - enrolling finger (scan 1)"), 0u);
        EXPECT_EQ(ReadSetting().value, 1u);
    }
    Enrolment enrolment;
    const ShownHint hint = WaitForHint();
    ASSERT_NE(hint.window, nullptr);
    FinishEnrolment(hint, enrolment);
}
