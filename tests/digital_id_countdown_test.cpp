// The countdown of the digital ID selection: its length from the registry,
// read once per process, the OK label counting down, the default chosen by
// itself, and what stops it.
#include "MessageBoxDriver.h"
#include "Registry.h"
#include "SelectionDriver.h"

#include <algorithm>

using namespace kvtest;
using namespace seltest;

namespace {

const wchar_t kCsp[] = L"SOFTWARE\\Orvanta\\Kelvora\\2.0\\CSP";
const wchar_t kTimeout[] = L"Automatic default selection timeout";

// Builds a three-line request with the countdown asked for. The default is index 1, so a countdown
// that runs out has to hand back 0x2002, while a test that picks another line gets a different
// handle.
DigitalIdRequest Counting(bool showAlwaysUse = true)
{
    DigitalIdRequest request;
    request.records = {
        {"alice@corp.example", "2025-01-01", "2027-01-01", Handle(0x2001)},
        {"alice.signing@corp.example", "2025-06-15", "2026-06-15", Handle(0x2002)},
        {"bob@corp.example", "2024-03-01", "2028-03-01", Handle(0x2003)},
    };
    request.defaultIndex = 1;
    request.showAlwaysUse = showAlwaysUse;
    request.autoSelect = true;
    return request;
}

// The seconds an OK label shows, -1 for the plain label.
int Seconds(const std::wstring& label)
{
    if (label == L"&OK")
        return -1;
    int seconds = -2;
    // The conversion counts as soon as the number is read, so "&OK (5s)" gives 5. A label of
    // another form, or an empty one, gives -2, which stays distinct from the -1 of the plain
    // label.
    return swscanf(label.c_str(), L"&OK (%ds)", &seconds) == 1 ? seconds : -2;
}

// Follows the OK label until the dialog ends by itself; the counts it showed,
// in order.
std::vector<int> CountsUntilTheEnd(DigitalIdSelection& session, int milliseconds)
{
    std::vector<int> counts;
    // The label is polled, not observed at each change: readings of 5, 5, 4 are stored as 5, 4,
    // and a count that passes between two polls is missing from the result.
    WaitUntil(
        [&] {
            const int seconds = Seconds(session.OkLabel());
            // The window is checked after its label was read, so a text read from a dialog that
            // has just gone is not stored as a count.
            if (IsWindow(session.ok) && (counts.empty() || counts.back() != seconds))
                counts.push_back(seconds);
            return session.EndsWithin(0);
        },
        milliseconds, "the countdown to end the dialog");
    return counts;
}

// Nothing but the user ends the dialog now.
void ExpectItWaits(DigitalIdSelection& session)
{
    EXPECT_EQ(session.OkLabel(), L"&OK");
    // The wait is longer than one second, so a countdown still running would have changed the
    // label or ended the dialog by the time the label is read again.
    EXPECT_FALSE(session.EndsWithin(1500)) << "the dialog ended by itself";
    EXPECT_EQ(session.OkLabel(), L"&OK");
}

// Removes the whole key before and after each test, so a test that stores nothing sees the
// built-in length of five seconds and leaves no value behind for the next one.
class Countdown : public testing::Test {
protected:
    void SetUp() override { DeleteRegistryTree(kCsp); }
    void TearDown() override { DeleteRegistryTree(kCsp); }
};

} // namespace

TEST_F(Countdown, CountsDownFromFiveAndChoosesTheDefaultByItself)
{
    DigitalIdSelection session(Counting());
    ASSERT_TRUE(session.Opened());
    ASSERT_NE(session.alwaysUse, nullptr);
    EXPECT_EQ(session.OkLabel(), L"&OK (5s)");
    EXPECT_TRUE(IsChecked(session.alwaysUse)) << "the countdown ticks the always-use box";
    const std::vector<int> counts = CountsUntilTheEnd(session, 15000);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 5);
    // Sorted when read backwards means never rising when read forwards: 5, 4, 2, 1 passes although
    // the 3 was missed, 5, 3, 4 does not.
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend())) << "the count went up";
    EXPECT_NE(std::find(counts.begin(), counts.end(), 4), counts.end());
    EXPECT_NE(std::find(counts.begin(), counts.end(), 1), counts.end());
    EXPECT_EQ(session.Status(), 0u);
    EXPECT_EQ(session.result.handle, 0x2002u);
    EXPECT_EQ(session.result.alwaysUse, 1u) << "the box was ticked for the countdown";
}

// Each case touches the open dialog once, then the dialog has to stay up with a plain OK label
// until OK is clicked. The handle and flag expected afterwards show that the touch stopped the
// countdown without losing the selection.
TEST_F(Countdown, StopsForWhatTheUserTouches)
{
    struct Case {
        const char* what;
        std::function<void(const DigitalIdSelection&)> touch;
        uint64_t handle;
        uint32_t alwaysUse;
    };
    const Case cases[] = {
        {"a click on another line",
         [](const DigitalIdSelection& s) {
             ClickLine(s.list, 2);
             EXPECT_EQ(s.ValidFrom(), L"2024-03-01");
             EXPECT_TRUE(IsChecked(s.alwaysUse)) << "the box stays ticked";
         },
         0x2003, 1},
        {"a click on the always-use box",
         [](const DigitalIdSelection& s) {
             // The countdown had ticked the box, so one click clears it. The selected line is not
             // touched, which is why 0x2002 comes back with a flag of 0.
             Click(s.alwaysUse);
             Settle(s.dialog);
             EXPECT_FALSE(IsChecked(s.alwaysUse));
         },
         0x2002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DigitalIdSelection session(Counting());
        ASSERT_TRUE(session.Opened());
        ASSERT_NE(session.alwaysUse, nullptr);
        EXPECT_EQ(session.OkLabel(), L"&OK (5s)");
        c.touch(session);
        ExpectItWaits(session);
        Click(session.ok);
        EXPECT_EQ(session.Status(), 0u);
        EXPECT_EQ(session.result.handle, c.handle);
        EXPECT_EQ(session.result.alwaysUse, c.alwaysUse);
    }
    // Cancel during the countdown hands nothing back.
    DigitalIdSelection session(Counting());
    ASSERT_TRUE(session.Opened());
    Click(session.cancel);
    EXPECT_EQ(session.Status(), 0x80003001u);
    // Both result fields must still hold the values that mark them as never written, not merely
    // zero.
    EXPECT_EQ(session.result.handle, kUntouched);
    EXPECT_EQ(session.result.alwaysUse, kUntouchedFlag);
}

// Needs a process in which no earlier selection has read the value; otherwise the first label
// would show that older length instead of 30.
TEST_F(Countdown, IsReadOncePerProcess)
{
    ScopedRegistryValue first(kCsp, kTimeout, 30);
    {
        DigitalIdSelection session(Counting());
        ASSERT_TRUE(session.Opened());
        EXPECT_EQ(session.OkLabel(), L"&OK (30s)");
    }
    // Stored while the first value's guard is still alive; the guards are destroyed in reverse
    // order, this one first. A second read of the registry would make the next label start at 2.
    ScopedRegistryValue changed(kCsp, kTimeout, 2);
    DigitalIdSelection session(Counting());
    ASSERT_TRUE(session.Opened());
    EXPECT_EQ(session.OkLabel(), L"&OK (30s)");
}

// A countdown of 0 would end the dialog at once: it does not run where there is
// nothing to choose, or where the caller asked for none.
TEST_F(Countdown, RunsOnlyWithSomethingToChooseAndWhenAskedFor)
{
    // With zero stored, a countdown started by mistake would end the dialog well within the wait
    // in ExpectItWaits. One value serves both requests, as it is read only once.
    ScopedRegistryValue zero(kCsp, kTimeout, 0);
    DigitalIdRequest empty = Counting();
    empty.records.clear();
    DigitalIdRequest notAsked = Counting();
    notAsked.autoSelect = false;
    for (const DigitalIdRequest& request : {empty, notAsked}) {
        SCOPED_TRACE(request.records.empty() ? "empty list" : "no countdown asked for");
        DigitalIdSelection session(request);
        ASSERT_TRUE(session.Opened());
        ASSERT_NE(session.alwaysUse, nullptr);
        EXPECT_FALSE(IsChecked(session.alwaysUse));
        ExpectItWaits(session);
        Click(session.cancel);
        EXPECT_EQ(session.Status(), 0x80003001u);
    }
}

namespace {

// One stored value and its expected effect. The bytes are kept raw beside the type, so a case can
// pair a type with a length that does not belong to it.
struct StoredTimeout {
    const char* what;
    DWORD type;
    std::vector<unsigned char> bytes;
    int seconds;        // the count OK shows first; -1: no countdown
    bool endsByItself;  // within the test's time
};

std::ostream& operator<<(std::ostream& out, const StoredTimeout& c)
{
    return out << c.what;
}

// Lays the number out lowest byte first, as Windows stores a REG_DWORD: 2 becomes 02 00 00 00 and
// 0x80000000 becomes 00 00 00 80.
std::vector<unsigned char> Dword(DWORD value)
{
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

// Takes the key clean-up from Countdown and adds only the parameter, since Countdown is a plain
// fixture without one.
class StoredCountdown : public Countdown, public testing::WithParamInterface<StoredTimeout> {};

} // namespace

// Each case in a process of its own: the value is read once per process.
TEST_P(StoredCountdown, OnlyAFourByteDwordCounts)
{
    const StoredTimeout& c = GetParam();
    ScopedRegistryValue value(kCsp, kTimeout, c.type, c.bytes);
    // Without the box: the countdown hands back no always-use.
    DigitalIdSelection session(Counting(false));
    ASSERT_TRUE(session.Opened());
    // Cases that do not end within the test's time are judged by their first label and then
    // cancelled. Only those without a countdown are also watched for staying up.
    if (!c.endsByItself) {
        EXPECT_EQ(Seconds(session.OkLabel()), c.seconds);
        if (c.seconds < 0)
            ExpectItWaits(session);
        Click(session.cancel);
        EXPECT_EQ(session.Status(), 0x80003001u);
        return;
    }
    const std::vector<int> counts = CountsUntilTheEnd(session, 10000);
    // A countdown of 0 may end before the label is read.
    if (c.seconds > 0) {
        ASSERT_FALSE(counts.empty());
        EXPECT_EQ(counts.front(), c.seconds);
        // For a stored 2 this looks for a 1, which proves that the label really counted and did
        // not just stay at its first value until the end.
        EXPECT_NE(std::find(counts.begin(), counts.end(), c.seconds - 1), counts.end());
    }
    // Holds for an empty list too, so the zero case passes whether or not a label was caught.
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));
    EXPECT_EQ(session.Status(), 0u);
    EXPECT_EQ(session.result.handle, 0x2002u);
    EXPECT_EQ(session.result.alwaysUse, 0u);
}

// Numbers up to 0x7FFFFFFF are used as they are, and from 0x80000000 on there is no countdown. A
// wrong type or length falls back to five seconds instead: "text" and "binary" have four bytes but
// the wrong type, "two_bytes" the right type but too few bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredCountdown,
    testing::Values(StoredTimeout{"zero", REG_DWORD, Dword(0), 0, true},
                    StoredTimeout{"two", REG_DWORD, Dword(2), 2, true},
                    StoredTimeout{"largest", REG_DWORD, Dword(0x7FFFFFFF), 0x7FFFFFFF, false},
                    StoredTimeout{"above_the_largest", REG_DWORD, Dword(0x80000000u), -1, false},
                    StoredTimeout{"all_bits", REG_DWORD, Dword(0xFFFFFFFFu), -1, false},
                    StoredTimeout{"text", REG_SZ, {'2', 0, 0, 0}, 5, false},
                    StoredTimeout{"two_bytes", REG_DWORD, {2, 0}, 5, false},
                    StoredTimeout{"binary", REG_BINARY, Dword(2), 5, false},
                    StoredTimeout{"qword", REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}, 5, false}),
    [](const testing::TestParamInfo<StoredTimeout>& info) { return std::string(info.param.what); });
