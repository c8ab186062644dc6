// Both notices up at once: shown and hidden in every order, the parent window
// of the boxes shown meanwhile, the windows of the GUI thread, and DLG_Finalize
// with both up.
#include "Async.h"
#include "Library.h"
#include "NoticeDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;

namespace {

enum class Notice { Bio, KeyGen };

const char* Name(Notice notice)
{
    return notice == Notice::Bio ? "biometric" : "key generation";
}

HWND Show(Notice notice)
{
    uint32_t out = 0;
    const uint32_t status = notice == Notice::Bio ? KV(DLG_ShowSupertokenAuthDlg)(&out)
                                                  : KV(DLG_ShowKeyGenerationProgressDialog)();
    EXPECT_EQ(status, 0u) << Name(notice);
    return WaitForWindow(notice == Notice::Bio ? kBioTitle : kKeyGenTitle);
}

void Hide(Notice notice)
{
    if (notice == Notice::Bio)
        EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    else
        KV(DLG_HideKeyGenerationProgressDialog)();
}

} // namespace

// After the first hide the notice still up is the parent window in every
// order: a parent that named the other notice stays, the key-generation
// notice gives back the one from before it, the biometric notice leaves the
// key-generation notice that is still up. The other notice stays up, the key
// keeps turning, and no window that the GUI thread had goes.
TEST(BothNotices, HiddenInEitherOrderLeaveTheRightParent)
{
    struct Case {
        Notice first, second; // shown in this order
        Notice hiddenFirst;
    };
    const Case cases[] = {
        {Notice::KeyGen, Notice::Bio, Notice::KeyGen},
        {Notice::KeyGen, Notice::Bio, Notice::Bio},
        {Notice::Bio, Notice::KeyGen, Notice::Bio},
        {Notice::Bio, Notice::KeyGen, Notice::KeyGen},
    };
    CallerWindow caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("shown ") + Name(c.first) + ", " + Name(c.second) + "; hidden " +
                     Name(c.hiddenFirst) + " first");
        ASSERT_TRUE(caller.MakeParent());
        HWND first = Show(c.first);
        ASSERT_NE(first, nullptr);
        const DWORD gui = GetWindowThreadProcessId(first, nullptr);
        HWND second = Show(c.second);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(OwnerOfNextBox(), second) << "the notice shown last is the parent window";
        std::vector<HWND> kept = ThreadWindows(gui);
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](HWND w) { return w == first || w == second; }),
                   kept.end());

        HWND keyGen = c.first == Notice::KeyGen ? first : second;
        HWND bio = c.first == Notice::Bio ? first : second;
        HWND gone = c.hiddenFirst == Notice::Bio ? bio : keyGen;
        HWND left = gone == bio ? keyGen : bio;
        Hide(c.hiddenFirst);
        EXPECT_FALSE(IsWindow(gone));
        ASSERT_TRUE(IsWindow(left)) << "the other notice is still up";
        if (left == keyGen) {
            std::vector<KeyColour> seen = {ShownKey(keyGen)};
            EXPECT_TRUE(WaitUntil([&] { return ShownKey(keyGen) != seen[0]; }, kWaitMs, "the key turning"));
        }
        EXPECT_EQ(OwnerOfNextBox(), left) << "the notice still up is the parent window";

        Hide(c.hiddenFirst == c.first ? c.second : c.first);
        EXPECT_FALSE(IsWindow(left));
        // Last came the key-generation notice's own parent from before it: the
        // caller's window when it was shown first, the biometric notice (gone,
        // so none) when it was shown second; and after the biometric notice, none.
        HWND after = nullptr;
        if (left == keyGen && c.first == Notice::KeyGen)
            after = caller.top();
        EXPECT_EQ(OwnerOfNextBox(), after);
        for (HWND window : kept)
            EXPECT_TRUE(IsWindow(window)) << "a window of the GUI thread was destroyed";
    }
}

TEST(BothNotices, FinalizeTakesThemDownAndTheNextServiceStartsClean)
{
    CallerWindow caller;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(caller.MakeParent());
        HWND keyGen = Show(Notice::KeyGen);
        HWND bio = Show(Notice::Bio);
        ASSERT_NE(keyGen, nullptr);
        ASSERT_NE(bio, nullptr);
        if (round == 0)
            Screenshot("both-notices");
        KV(DLG_Finalize)();
        EXPECT_FALSE(IsWindow(keyGen));
        EXPECT_FALSE(IsWindow(bio));
        EXPECT_EQ(CountWindows(kKeyGenTitle) + CountWindows(kBioTitle), 0u);

        // A new service: no parent window, no notice, and both show again.
        EXPECT_EQ(OwnerOfNextBox(), nullptr);
        Hide(Notice::KeyGen);
        Hide(Notice::Bio);
        EXPECT_EQ(OwnerOfNextBox(), nullptr) << "the hides found nothing left to give back";
    }
    HWND keyGen = Show(Notice::KeyGen);
    ASSERT_NE(keyGen, nullptr);
    EXPECT_EQ(OwnerOfNextBox(), keyGen);
    Hide(Notice::KeyGen);
    EXPECT_EQ(OwnerOfNextBox(), nullptr);
    KV(DLG_Finalize)();
}

// DLG_Finalize while a box stands over both notices ends the box as not
// delivered and takes both notices down.
TEST(BothNotices, FinalizeWithABoxOverThemEndsAll)
{
    HWND keyGen = Show(Notice::KeyGen);
    HWND bio = Show(Notice::Bio);
    ASSERT_NE(keyGen, nullptr);
    ASSERT_NE(bio, nullptr);
    auto retry = Async([] { return KV(DLG_AuthFailRetryDialog)(); });
    HWND box = WaitForWindow(L"Authentication failed");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), bio);
    KV(DLG_Finalize)();
    EXPECT_EQ(retry.Get(), 0x80003000u);
    for (HWND window : {box, bio, keyGen})
        EXPECT_FALSE(IsWindow(window));
    HWND again = Show(Notice::Bio);
    ASSERT_NE(again, nullptr);
    Hide(Notice::Bio);
    EXPECT_FALSE(IsWindow(again));
}
