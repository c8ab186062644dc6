// The frame's own parts with the library's code linked in: the event and thread
// wrappers, the request loop's order and failure paths, the registry view and
// the desktop switch's bookkeeping.
#include "DesktopSwitch.h"
#include "DialogService.h"
#include "Event.h"
#include "Registry.h"
#include "Thread.h"
#include "Win32Wrappers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Requests of a test family nobody else answers.
constexpr uint32_t kEcho = 0x7001;
// The parameter of a slow request is the time in milliseconds that the launcher sleeps.
constexpr uint32_t kSlow = 0x7002;
constexpr uint32_t kThrow = 0x7003;
constexpr uint32_t kUnknown = 0x7FFF;

// Parameters of the handled requests, in the order they were finished. The launcher fills it while
// serving a request and the tests read it without a lock, so read it only after the send concerned
// has returned.
std::vector<uint64_t> g_handled;

// Returning true accepts a request, returning false leaves it unaccepted. An echo writes through
// the reply pointer, so its sender must pass a valid uint64_t; the slow and throwing requests
// leave the reply alone and can be sent with nullptr.
bool TestLauncher(CMessage* message)
{
    switch (message->GetId()) {
    case kEcho:
        g_handled.push_back(message->GetParam());
        *static_cast<uint64_t*>(message->GetReply()) = message->GetParam() * 2;
        return true;
    case kSlow:
        Sleep(static_cast<DWORD>(message->GetParam()));
        // Recorded after the sleep, so a request cut off while sleeping leaves no entry.
        g_handled.push_back(message->GetParam());
        return true;
    case kThrow:
        throw std::runtime_error("launcher failed");
    default:
        return false;
    }
}

class Service : public testing::Test {
protected:
    void SetUp() override
    {
        g_handled.clear();
        // GetDialogService starts a service if none is running. The launcher belongs to that one
        // service, so it has to be added again after each DestroyInstance.
        GetDialogService()->AddHandler(TestLauncher);
    }
    // Some tests have destroyed the service themselves by now, so this can be the second
    // DestroyInstance in a row.
    void TearDown() override { CDialogService::DestroyInstance(); }

    // Tells whether the request was delivered, not whether a launcher accepted it; tests that need
    // WasAccepted build their own CMessage. The message lives on this stack frame, so nobody may
    // use it once SendRequest has returned.
    static bool Send(uint32_t id, uint64_t param, void* reply)
    {
        CMessage message(id, param, reply);
        return SendRequest(&message);
    }
};

class Sleeper : public CThread {
public:
    explicit Sleeper(DWORD ms) : m_ms(ms) {}
    // Joins here and not in the base class, because Run and m_ms belong to this part of the object
    // and must outlive the thread's use of them. The wait ends after 5 s, so a longer sleeper has
    // to be terminated first.
    ~Sleeper() override { Join(5000); }

protected:
    void Run(uint64_t) override { Sleep(m_ms); }

private:
    DWORD m_ms;
};

} // namespace

TEST(Event, WaitTellsWhetherItWasSet)
{
    CEvent event;
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(event.Wait(20));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0)) << "manual reset: it stays set";
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(Wrappers, ReportWin32Codes)
{
    // A value that no call here yields, so the checks prove that index was really written.
    int32_t index = 99;
    // Both events are manual reset, and only the second starts signalled: the first wait must
    // therefore give index 1.
    HANDLE handles[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, TRUE, nullptr)};
    EXPECT_EQ(WaitForAny(handles, 2, 0, &index), 0u);
    EXPECT_EQ(index, 1);
    ResetEvent(handles[1]);
    // A time-out is no error: the return value stays 0 and only index -1 tells it from a signalled
    // handle.
    EXPECT_EQ(WaitForAny(handles, 2, 0, &index), 0u);
    EXPECT_EQ(index, -1) << "time-out";
    HANDLE bogus = reinterpret_cast<HANDLE>(0x5a5a);
    // 6 is ERROR_INVALID_HANDLE; the wrappers hand the Win32 code back as their result.
    EXPECT_EQ(WaitForAny(&bogus, 1, 0, &index), 6u);
    EXPECT_EQ(EventSet(bogus), 6u);
    EXPECT_EQ(EventReset(bogus), 6u);
    EXPECT_EQ(EventClose(handles[0]), 0u);
    EXPECT_EQ(EventClose(handles[1]), 0u);
    EXPECT_EQ(ThreadJoin(bogus, 0), 6u);
}

// The GUI thread's wait: the lowest signalled handle, else the thread's input,
// also input that an earlier look at the queue has already seen.
TEST(Wrappers, WaitingForAnyOrInputSeesEventsAndQueuedMessages)
{
    HANDLE handles[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    MSG msg;
    // Empties the queue, so that leftover messages do not wake the first wait. Peeking also makes
    // sure that this thread has a message queue, without which PostThreadMessageW fails.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    int32_t index = 99;
    EXPECT_EQ(WaitForAnyOrInput(handles, 2, 0, &index), 0u);
    EXPECT_EQ(index, -1) << "nothing to do: time-out";

    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0));
    // After this look Windows no longer counts the message as new input. A wait that wakes for new
    // input only would miss it and time out.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "the message is seen, and stays queued";
    EXPECT_EQ(WaitForAnyOrInput(handles, 2, 0, &index), 0u);
    // Input is reported as the handle count: with two handles, 0 and 1 are the events and 2 is the
    // queue.
    EXPECT_EQ(index, 2) << "a message already in the queue wakes the wait";

    // The posted message is still queued, so event and input are ready together and the order
    // between them shows.
    SetEvent(handles[1]);
    EXPECT_EQ(WaitForAnyOrInput(handles, 2, 0, &index), 0u);
    EXPECT_EQ(index, 1) << "an event before input";
    SetEvent(handles[0]);
    EXPECT_EQ(WaitForAnyOrInput(handles, 2, 0, &index), 0u);
    EXPECT_EQ(index, 0) << "the lowest signalled handle";

    // The message and both manual reset events would keep waking the wait, so all three are
    // cleared before the time-out is checked again.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    ResetEvent(handles[0]);
    ResetEvent(handles[1]);
    EXPECT_EQ(WaitForAnyOrInput(handles, 2, 0, &index), 0u);
    EXPECT_EQ(index, -1);
    HANDLE bogus = reinterpret_cast<HANDLE>(0x5a5a);
    EXPECT_EQ(WaitForAnyOrInput(&bogus, 1, 0, &index), 6u);
    CloseHandle(handles[0]);
    CloseHandle(handles[1]);
}

TEST(Thread, JoinAndTerminateOfAnEndedThread)
{
    Sleeper quick(0);
    ASSERT_TRUE(quick.Start(0));
    EXPECT_FALSE(quick.Start(0) && quick.IsRunning()) << "a running thread cannot start again";
    ASSERT_TRUE(quick.Join(2000));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(quick.Join(2000)) << "an ended thread joins at once";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // IsRunning may lag behind a successful Join, so it is polled for up to 200 times 5 ms, one
    // second.
    EXPECT_TRUE(
        [&] {
            for (int i = 0; i < 200 && quick.IsRunning(); ++i)
                Sleep(5);
            return !quick.IsRunning();
        }());
    quick.Terminate(); // not running: nothing to do

    // Sleeps far longer than the test runs, so only Terminate can end it.
    Sleeper slow(60000);
    ASSERT_TRUE(slow.Start(0));
    EXPECT_FALSE(slow.Join(50));
    slow.Terminate();
    EXPECT_FALSE(slow.IsRunning());
}

TEST_F(Service, RequestsAreHandledInQueueOrder)
{
    // A slow request holds the GUI thread while the others queue up behind it.
    std::vector<std::future<bool>> sends;
    // Send blocks until its request is finished, so each one needs a thread of its own.
    sends.push_back(std::async(std::launch::async, [] { return Send(kSlow, 200, nullptr); }));
    // Gives the slow request time to be taken in hand. The five echoes follow 20 ms apart, so the
    // last is sent about 130 ms in, while the 200 ms sleep still holds the GUI thread.
    Sleep(50);
    uint64_t replies[5] = {};
    for (uint64_t i = 0; i < 5; ++i) {
        // The loop counter is captured by value because it moves on while the sender runs; each
        // sender writes to its own reply slot.
        sends.push_back(std::async(std::launch::async, [i, &replies] { return Send(kEcho, i + 1, &replies[i]); }));
        Sleep(20);
    }
    for (auto& send : sends)
        EXPECT_TRUE(send.get());
    // The 200 is the slow request's parameter, followed by the echoes in the order they were sent.
    EXPECT_EQ(g_handled, (std::vector<uint64_t>{200, 1, 2, 3, 4, 5}));
    for (uint64_t i = 0; i < 5; ++i)
        EXPECT_EQ(replies[i], (i + 1) * 2);
}

TEST_F(Service, AnUnknownRequestIsCompletedWithItsReplyUntouched)
{
    uint64_t reply = 0xABCD;
    // Delivery and acceptance are separate results: no launcher takes this request, yet
    // SendRequest succeeds.
    CMessage message(kUnknown, 1, &reply);
    EXPECT_TRUE(SendRequest(&message));
    EXPECT_FALSE(message.WasAccepted());
    EXPECT_EQ(reply, 0xABCDu);
}

TEST_F(Service, ALauncherThatThrowsFailsItsRequestOnly)
{
    CMessage failing(kThrow, 0, nullptr);
    EXPECT_FALSE(SendRequest(&failing)) << "an exception is no delivery";
    uint64_t reply = 0;
    EXPECT_TRUE(Send(kEcho, 21, &reply)) << "the GUI thread lives on";
    EXPECT_EQ(reply, 42u);
}

TEST_F(Service, RequestsStillQueuedAtShutDownFailInsteadOfHanging)
{
    std::vector<std::future<bool>> sends;
    sends.push_back(std::async(std::launch::async, [] { return Send(kSlow, 150, nullptr); }));
    Sleep(30);
    for (int i = 0; i < 4; ++i)
        sends.push_back(std::async(std::launch::async, [] { return Send(kSlow, 150, nullptr); }));
    Sleep(30);
    // About 60 ms have passed, so the first request needs some 90 ms more and ends within the
    // shut-down's wait, while the other four have not been started.
    CDialogService::DestroyInstance();
    int delivered = 0, failed = 0;
    for (auto& send : sends) {
        // Waits with a limit before calling get, which would block for good on a sender that is
        // never released.
        ASSERT_EQ(send.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "a sender hangs";
        (send.get() ? delivered : failed)++;
    }
    EXPECT_EQ(delivered, 1) << "the request in hand is finished";
    EXPECT_EQ(failed, 4) << "the queued ones fail";
}

TEST_F(Service, ARequestCutOffByTerminationFails)
{
    // Longer than the 300 ms the shut-down waits: the GUI thread is terminated.
    auto send = std::async(std::launch::async, [] { return Send(kSlow, 3000, nullptr); });
    Sleep(100);
    const auto start = std::chrono::steady_clock::now();
    CDialogService::DestroyInstance();
    // The launcher had about 2.9 s left to sleep, so staying under 2 s shows that the shut-down
    // did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(send.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_FALSE(send.get());
    // A new service after the forced end still answers.
    GetDialogService()->AddHandler(TestLauncher);
    uint64_t reply = 0;
    EXPECT_TRUE(Send(kEcho, 5, &reply));
    EXPECT_EQ(reply, 10u);
}

TEST_F(Service, LaunchersAreRegisteredOncePerService)
{
    uint64_t reply = 0;
    // Further calls must return the running service without adding launchers again; the single
    // echo below must leave exactly one entry.
    for (int i = 0; i < 3; ++i)
        GetDialogService();
    g_handled.clear();
    EXPECT_TRUE(Send(kEcho, 3, &reply));
    EXPECT_EQ(g_handled.size(), 1u);
    CDialogService::DestroyInstance();
    CMessage again(kEcho, 3, &reply);
    // No GetDialogService call comes before this: SendRequest starts the new service itself.
    EXPECT_TRUE(SendRequest(&again));
    EXPECT_FALSE(again.WasAccepted()) << "a new service has the library's launchers only";
}

TEST(Registry, PlainAccessOpensTheThirtyTwoBitView)
{
    const wchar_t* key = L"SOFTWARE\\KvdlgViewTest";
    HKEY handle = nullptr;
    // Creates the key in the 32-bit view only. Writing below HKEY_LOCAL_MACHINE needs
    // administrator rights.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(handle);
    // No view is named here, yet the key is found, so the wrapper picks the 32-bit view by itself.
    EXPECT_EQ(OpenRegistryKey(HKEY_LOCAL_MACHINE, key, KEY_READ, &handle), 0u);
    CloseRegistryKey(handle);
    EXPECT_EQ(OpenRegistryKey(HKEY_LOCAL_MACHINE, key, KEY_READ | KEY_WOW64_32KEY, &handle), 0u);
    CloseRegistryKey(handle);
    EXPECT_EQ(OpenRegistryKey(HKEY_LOCAL_MACHINE, key, KEY_READ | KEY_WOW64_64KEY, &handle),
              static_cast<uint32_t>(ERROR_FILE_NOT_FOUND))
        << "a named view is kept";
    // The view must be named again, or the deletion would look in the process's default one.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY, 0);
}

TEST(DesktopSwitch, NestedSwitchesLeaveRestoringToTheOuterOne)
{
    const uint32_t thread = GetCurrentThreadId();
    {
        CDesktopSwitch outer("winsta0", nullptr);
        EXPECT_FALSE(outer.IsNested());
        // The flag is kept per thread id and is set while at least one switch of that thread is
        // alive.
        EXPECT_TRUE(g_switchedThreads[thread]);
        {
            CDesktopSwitch inner("winsta0", nullptr);
            EXPECT_TRUE(inner.IsNested());
        }
        EXPECT_TRUE(g_switchedThreads[thread]) << "the inner switch leaves the flag to the outer one";
    }
    EXPECT_FALSE(g_switchedThreads[thread]);
    {
        CDesktopSwitch again("winsta0", nullptr);
        EXPECT_FALSE(again.IsNested()) << "one after the other: not nested";
    }
    EXPECT_FALSE(g_switchedThreads[thread]);
}

TEST(DesktopSwitch, SwitchesThatEndOutOfOrderStillRestoreOnce)
{
    const uint32_t thread = GetCurrentThreadId();
    // Made with new because scoped objects would end in reverse order, and here the first has to
    // end before the second.
    auto* first = new CDesktopSwitch("winsta0", nullptr);
    auto* second = new CDesktopSwitch("winsta0", nullptr);
    EXPECT_TRUE(second->IsNested());
    delete first; // the first notice is hidden while the second is still up
    EXPECT_TRUE(g_switchedThreads[thread]) << "the second switch is still active";
    // IsNested can change during an object's life: the second switch began nested and becomes the
    // outer one when the first ends.
    EXPECT_FALSE(second->IsNested()) << "it took over the restoring";
    delete second;
    EXPECT_FALSE(g_switchedThreads[thread]);
}
