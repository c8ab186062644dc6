// The biometric retry questions and status messages through their exports:
// texts, the status table with the tries rule, and the countdown on Yes read
// from the registry once per process.
#include "Library.h"
#include "MessageBoxDriver.h"
#include "Registry.h"

#include <chrono>

using namespace kvtest;

namespace {

// The fixture deletes this whole key around each test, and the tests store their timeout under it,
// so both must use the same path.
const wchar_t kBiometrics[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\Biometrics";
const wchar_t kRetryTimeout[] = L"Automatic retry timeout";

const std::vector<std::wstring> kYesNo = {L"&Yes", L"&No"};
const std::vector<std::wstring> kOk = {L"&OK"};

// Each test starts and ends without the key, so a stored timeout can't leak into the next one.
// Deleting the key doesn't undo a timeout the process has already read: the tests below expect 2
// seconds in one place and 30 in another, so they can't share a process.
class RetryBoxes : public testing::Test {
protected:
    void SetUp() override { DeleteRegistryTree(kBiometrics); }
    void TearDown() override { DeleteRegistryTree(kBiometrics); }
};

// The status is captured by value, so the call into the library doesn't depend on this function's
// parameter. The result is the export's answer: 0 to try again, 1 not to.
uint32_t StatusBox(uint32_t status, Ending ending, const std::function<void(const ShownBox&)>& check = nullptr)
{
    return RunBox([status] { return KV(DLG_ShowSupertokenError)(status); }, L"Error", ending, check);
}

uint32_t AuthenticationRetry(Ending ending, const std::function<void(const ShownBox&)>& check = nullptr)
{
    return RunBox([] { return KV(DLG_AuthFailRetryDialog)(); }, L"Authentication failed", ending, check);
}

uint32_t EnrolmentRetry(Ending ending, const std::function<void(const ShownBox&)>& check = nullptr)
{
    return RunBox([] { return KV(DLG_EnrolFailRetryDialog)(); }, L"Enrolment failed", ending, check);
}

// Reads the label afresh on each call, so it can be polled while the seconds change. On a box
// without a retry it gives the OK button's label.
std::wstring YesLabel(const ShownBox& box)
{
    return Text(box.yesOrOk);
}

} // namespace

TEST_F(RetryBoxes, AskToTryAgainWithTheErrorIcon)
{
    // The icons are learned from two boxes at run time. If they were equal, the icon check in the
    // loop would prove nothing, hence the assertion before it.
    Picture question, error;
    RunBox([] { return KV(DLG_ShowUnlockTokenDialog)(); }, L"Question", Ending::No,
           [&](const ShownBox& box) { question = box.icon; });
    StatusBox(0x6983, Ending::Ok, [&](const ShownBox& box) { error = box.icon; });
    ASSERT_NE(question, error);

    struct Case {
        const char* what;
        std::function<uint32_t(Ending, const std::function<void(const ShownBox&)>&)> show;
        std::wstring message;
    };
    const Case cases[] = {
        {"authentication", AuthenticationRetry,
         L"Authentication to the Lumetra Bio Token failed!\nWould you like to try again?"},
        {"enrolment", EnrolmentRetry,
         L"Enrolment of (new) fingerprint(s) on the Lumetra Bio Token failed!\nWould you like to try again?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Yes is the only ending here that gives 0; No and closing the box both give 1, so closing
        // never starts another try.
        EXPECT_EQ(c.show(Ending::Yes,
                         [&](const ShownBox& box) {
                             EXPECT_EQ(box.message, c.message);
                             EXPECT_EQ(box.buttons, kYesNo) << "no countdown without the registry value";
                             EXPECT_TRUE(IsDefaultButton(box.yesOrOk));
                             EXPECT_EQ(box.icon, error);
                             Photograph(box, std::string("retry-") + c.what);
                         }),
                  0u)
            << "Yes is trying again";
        // The check has to be passed even when there is none, because a call through std::function
        // loses the helper's default argument.
        EXPECT_EQ(c.show(Ending::No, nullptr), 1u);
        EXPECT_EQ(c.show(Ending::CloseBox, nullptr), 1u);
    }
}

TEST_F(RetryBoxes, StatusWordsNameTheFaultAndOfferARetryWhereItHelps)
{
    // The retry flag settles three things together: which buttons are expected, which button ends
    // the box, and whether the answer is 0 or 1.
    struct Case {
        uint32_t status;
        std::wstring message;
        bool retry;
    };
    const std::wstring again = L"\n\nWould you like to try again?";
    // From 0x63C0 to 0x63CF the last hex digit is the number of tries left: 0x63C3 gives 3 and
    // 0x63CF gives 15, while 1 has its own wording and 0 means blocked, without a retry. The whole
    // 32-bit status counts, so 0x163C3 isn't cut down to 0x63C3. The general text pads the code to
    // four digits, as in 0x0005, and shows longer ones in full.
    const Case cases[] = {
        {0x63C0, L"Verification failed!\nThe authentication method is now blocked!", false},
        {0x63C1, L"Verification failed!\nYou have only 1 final try remaining!" + again, true},
        {0x63C3, L"Verification failed!\nYou have 3 tries remaining" + again, true},
        {0x63CF, L"Verification failed!\nYou have 15 tries remaining" + again, true},
        {0x6983, L"The authentication method is blocked", false},
        {0x6A82, L"Cannot verify, no fingerprint enrolled (0x6A82)", false},
        {0xA700, L"General ARM7 error" + again, true},
        {0xA716, L"The sensor is broken: too many defect lines on sensor", false},
        {0xA71C, L"Device error (0xA71C)" + again, true},
        {0xA789, L"Device error (0xA789)" + again, true},
        {0xA78A, L"Failed to retrieve version information" + again, true},
        {0x0005, L"Device error (0x0005)" + again, true},
        // Words that only share bits with the tries warning are no tries.
        {0x63D1, L"Device error (0x63D1)" + again, true},
        {0xFFFF, L"Device error (0xFFFF)" + again, true},
        {0x163C3, L"Device error (0x163C3)" + again, true},
        {0xDEADBEEF, L"Device error (0xDEADBEEF)" + again, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "status 0x" << c.status);
        // Without a retry the box is an OK box and the answer is "no" even on OK.
        EXPECT_EQ(StatusBox(c.status, c.retry ? Ending::Yes : Ending::Ok,
                            [&](const ShownBox& box) {
                                EXPECT_EQ(box.message, c.message);
                                EXPECT_EQ(box.buttons, c.retry ? kYesNo : kOk);
                                if (c.status == 0x63C3)
                                    Photograph(box, "status-tries");
                            }),
                  c.retry ? 0u : 1u);
    }
    // The loop answers the retry boxes with Yes only, so No on such a box is checked here.
    EXPECT_EQ(StatusBox(0xA71C, Ending::No), 1u);
}

TEST_F(RetryBoxes, CountDownFromTheRegistryAndChooseTheRetryThemselves)
{
    ScopedRegistryValue seconds(kBiometrics, kRetryTimeout, 2);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AuthenticationRetry(Ending::Yes,
                                  [&](const ShownBox& box) {
                                      // The clock is set again once the box is up, so the time it
                                      // took to open doesn't count towards the countdown.
                                      start = std::chrono::steady_clock::now();
                                      EXPECT_EQ(YesLabel(box), L"&Yes (2s)");
                                      Photograph(box, "retry-countdown");
                                      // The label has to pass through 1 before the box goes, which
                                      // shows that it is updated and not just drawn once.
                                      EXPECT_TRUE(WaitUntil([&] { return YesLabel(box) == L"&Yes (1s)"; }, 1800,
                                                            "the count to reach 1"));
                                      // Nobody answers: the box ends by itself.
                                      EXPECT_TRUE(WaitForDestroyed(box.window, 3000));
                                  }),
              0u)
        << "the countdown tries again";
    // The lower bound is 1500 ms and not the full 2000 because the count may already have been
    // running when the check took its start time.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(1500));

    // A status box with a retry counts down as well; No stops it.
    EXPECT_EQ(StatusBox(0x63C2, Ending::No, [&](const ShownBox& box) { EXPECT_EQ(YesLabel(box), L"&Yes (2s)"); }),
              1u);
}

TEST_F(RetryBoxes, TheCountdownIsReadOncePerProcess)
{
    // Long enough that the count still stands at 30 when the label is read.
    ScopedRegistryValue first(kBiometrics, kRetryTimeout, 30);
    EXPECT_EQ(EnrolmentRetry(Ending::No, [](const ShownBox& box) { EXPECT_EQ(YesLabel(box), L"&Yes (30s)"); }), 1u);
    // Writes over the same value while the first object is still in scope. A fresh read of 0 would
    // give a plain Yes, so seeing 30 again, in another dialog, shows that the first reading is
    // kept and shared between the retry boxes.
    ScopedRegistryValue changed(kBiometrics, kRetryTimeout, 0);
    EXPECT_EQ(AuthenticationRetry(Ending::No, [](const ShownBox& box) { EXPECT_EQ(YesLabel(box), L"&Yes (30s)"); }),
              1u);
}

TEST_F(RetryBoxes, QuestionsAndBoxesWithoutARetryNeverCountDown)
{
    ScopedRegistryValue seconds(kBiometrics, kRetryTimeout, 1);
    // Sleeps for longer than the stored second: a countdown started by mistake would have ended
    // the box or changed its label by then.
    const auto stillWaiting = [](const ShownBox& box) {
        const std::wstring label = YesLabel(box);
        Sleep(1500);
        EXPECT_TRUE(IsWindow(box.window)) << "the box ended by itself";
        EXPECT_EQ(YesLabel(box), label);
    };
    // This question answers No with 0x80003001, not with the 1 of the retry boxes.
    EXPECT_EQ(RunBox([] { return KV(DLG_AskChangeTransportPIN)(); }, L"Question", Ending::No,
                     [&](const ShownBox& box) {
                         EXPECT_EQ(YesLabel(box), L"&Yes");
                         stillWaiting(box);
                     }),
              0x80003001u);
    EXPECT_EQ(StatusBox(0xA716, Ending::Ok, stillWaiting), 1u);
}

namespace {

// Holds type and raw bytes separately, so that a case can store a value of the wrong type or size.
struct StoredTimeout {
    const char* what;
    DWORD type;
    std::vector<unsigned char> bytes; // none: the value is missing
    const wchar_t* yes;               // the Yes label shown
};

// GoogleTest prints a parameter with this operator; without it, messages would show the struct as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const StoredTimeout& c)
{
    return out << c.what;
}

// WithParamInterface adds only the parameter, since RetryBoxes already brings testing::Test as a
// base.
class StoredRetryTimeout : public RetryBoxes, public testing::WithParamInterface<StoredTimeout> {};

} // namespace

// Each case in a process of its own: the value is read once per process.
TEST_P(StoredRetryTimeout, OnlyAPositiveDwordCountsDown)
{
    const StoredTimeout& c = GetParam();
    // Declared outside the condition so that the stored value lives until the box has been shown.
    // With no bytes nothing is written, and the fixture has already removed the key.
    std::unique_ptr<ScopedRegistryValue> value;
    if (!c.bytes.empty())
        value.reset(new ScopedRegistryValue(kBiometrics, kRetryTimeout, c.type, c.bytes));
    EXPECT_EQ(AuthenticationRetry(Ending::No, [&](const ShownBox& box) { EXPECT_EQ(YesLabel(box), c.yes); }), 1u);
}

// The bytes are little-endian: FF FF FF 7F is 2147483647, the largest count shown, and 00 00 00 80
// is one more, which is negative as a signed number and gives no countdown. The binary case has
// the same four bytes as Seven, so the type matters and not just the size. The names become part
// of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Registry, StoredRetryTimeout,
    testing::Values(StoredTimeout{"Missing", REG_DWORD, {}, L"&Yes"},
                    StoredTimeout{"Zero", REG_DWORD, {0, 0, 0, 0}, L"&Yes"},
                    StoredTimeout{"Seven", REG_DWORD, {7, 0, 0, 0}, L"&Yes (7s)"},
                    StoredTimeout{"LargestSignedCount", REG_DWORD, {0xFF, 0xFF, 0xFF, 0x7F}, L"&Yes (2147483647s)"},
                    StoredTimeout{"NegativeAsASignedCount", REG_DWORD, {0, 0, 0, 0x80}, L"&Yes"},
                    StoredTimeout{"AllBitsSet", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, L"&Yes"},
                    StoredTimeout{"FourBytesOfBinary", REG_BINARY, {7, 0, 0, 0}, L"&Yes"},
                    StoredTimeout{"Qword", REG_QWORD, {7, 0, 0, 0, 0, 0, 0, 0}, L"&Yes"},
                    StoredTimeout{"Text", REG_SZ, {'7', 0, 0, 0}, L"&Yes"}),
    [](const testing::TestParamInfo<StoredTimeout>& info) { return std::string(info.param.what); });
