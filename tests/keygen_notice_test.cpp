// The key-generation notice through its exports: what it shows, the key
// changing colour as time goes on, show and hide in every order, the parent
// window it gives back, and the boxes shown over it.
#include "Async.h"
#include "Library.h"
#include "NoticeDriver.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

HWND KeyGenNotice()
{
    if (KV(DLG_ShowKeyGenerationProgressDialog)() != 0)
        ADD_FAILURE() << "DLG_ShowKeyGenerationProgressDialog failed";
    return WaitForWindow(kKeyGenTitle);
}

// Watches the key until it has changed colour this many times; the colours
// seen, each once per stretch.
std::vector<KeyColour> WatchKey(HWND notice, size_t changes)
{
    std::vector<KeyColour> seen = {ShownKey(notice)};
    WaitUntil(
        [&] {
            const KeyColour now = ShownKey(notice);
            if (now != seen.back())
                seen.push_back(now);
            return seen.size() > changes;
        },
        5000 + 1000 * static_cast<int>(changes), "the key changing colour");
    return seen;
}

// The colours follow the cycle: green, red, both, green, red, ...
void ExpectCycle(const std::vector<KeyColour>& seen)
{
    const auto next = [](KeyColour colour) {
        switch (colour) {
        case KeyColour::Green: return KeyColour::Red;
        case KeyColour::Red: return KeyColour::Both;
        case KeyColour::Both: return KeyColour::Green;
        default: return KeyColour::None;
        }
    };
    std::string shown;
    for (KeyColour colour : seen)
        shown += std::string(Name(colour)) + " ";
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], next(seen[i - 1])) << "seen: " << shown;
}

} // namespace

TEST(KeyGenNotice, ShowsAKeyBesideItsText)
{
    HWND notice = KeyGenNotice();
    ASSERT_NE(notice, nullptr);
    ExpectNoticeWindow(notice);
    EXPECT_EQ(StaticTexts(notice), std::vector<std::wstring>{L"Generating key-pair, please wait..."});
    const std::vector<HWND> pictures = StaticPictures(notice);
    ASSERT_EQ(pictures.size(), 1u);
    const Picture key = PictureOf(pictures[0]);
    EXPECT_EQ(key.width, 32);
    EXPECT_EQ(key.height, 32);
    EXPECT_NE(KeyColourOf(key), KeyColour::None);
    RECT icon = {}, text = {};
    GetWindowRect(pictures[0], &icon);
    GetWindowRect(FindChildByText(notice, L"Generating key-pair, please wait..."), &text);
    EXPECT_LE(icon.right, text.left) << "the key stands left of the text";
    Screenshot("keygen-notice");

    // Alt+F4 hides it, as the toolkit does with a dialog without buttons; the
    // hide still takes it down.
    CloseBox(notice);
    Settle(notice);
    KV(DLG_HideKeyGenerationProgressDialog)();
    EXPECT_FALSE(IsWindow(notice)) << "the notice is gone when the hide returns";
}

TEST(KeyGenNotice, TheKeyRunsThroughGreenRedAndBoth)
{
    HWND notice = KeyGenNotice();
    ASSERT_NE(notice, nullptr);
    const std::vector<KeyColour> seen = WatchKey(notice, 6);
    ExpectCycle(seen);
    KV(DLG_HideKeyGenerationProgressDialog)();
}

TEST(KeyGenNotice, HideWithoutAShowDoesNothing)
{
    KV(DLG_HideKeyGenerationProgressDialog)();
    KV(DLG_HideKeyGenerationProgressDialog)();
    EXPECT_EQ(CountWindows(kKeyGenTitle), 0u);
    EXPECT_EQ(OwnerOfNextBox(), nullptr);
    HWND notice = KeyGenNotice();
    ASSERT_NE(notice, nullptr);
    KV(DLG_HideKeyGenerationProgressDialog)();
    EXPECT_FALSE(IsWindow(notice));
}

// The parent window from before the first show comes back with the hide; a
// second show replaces the notice without saving the first as that parent.
TEST(KeyGenNotice, ShowShowHideGivesBackTheParentFromBefore)
{
    CallerWindow caller;
    ASSERT_TRUE(caller.MakeParent());

    HWND first = KeyGenNotice();
    ASSERT_NE(first, nullptr);
    ExpectNoticeWindow(first, caller.top());
    EXPECT_EQ(OwnerOfNextBox(), first);

    ASSERT_EQ(KV(DLG_ShowKeyGenerationProgressDialog)(), 0u);
    EXPECT_FALSE(IsWindow(first)) << "the first notice went before the second came";
    EXPECT_EQ(CountWindows(kKeyGenTitle), 1u);
    HWND second = WaitForWindow(kKeyGenTitle);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetWindow(second, GW_OWNER), caller.top()) << "the second notice's parent is the caller's window";
    EXPECT_EQ(OwnerOfNextBox(), second);

    KV(DLG_HideKeyGenerationProgressDialog)();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(OwnerOfNextBox(), caller.top());
}

TEST(KeyGenNotice, AParentSetWhileItIsUpOutlivesTheHide)
{
    HWND notice = KeyGenNotice();
    ASSERT_NE(notice, nullptr);
    CallerWindow caller;
    ASSERT_TRUE(caller.MakeParent());
    EXPECT_EQ(OwnerOfNextBox(), caller.top());
    KV(DLG_HideKeyGenerationProgressDialog)();
    EXPECT_EQ(OwnerOfNextBox(), caller.top()) << "the hide gave back the parent from before the notice";
}

TEST(KeyGenNotice, ABoxOverTheNoticeKeepsItPaintingAndTheKeyTurning)
{
    HWND notice = KeyGenNotice();
    ASSERT_NE(notice, nullptr);

    auto question = Async([] { return KV(DLG_ShowUnlockTokenDialog)(); });
    HWND box = WaitForWindow(L"Question");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), notice) << "the notice is the box's parent";
    EXPECT_TRUE(Repaints(notice));
    ExpectCycle(WatchKey(notice, 3));
    Screenshot("keygen-notice-with-question");
    Click(Control(box, 5101));
    EXPECT_EQ(question.Get(), 0x80003001u);

    EXPECT_TRUE(IsWindow(notice));
    EXPECT_TRUE(Repaints(notice));
    ExpectCycle(WatchKey(notice, 2));
    KV(DLG_HideKeyGenerationProgressDialog)();
}
