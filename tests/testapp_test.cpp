// The developer's self-test export: it shows its PIN-pad prompts and its PIN
// request and ends in seconds, leaving no window behind.
#include "Async.h"
#include "Library.h"
#include "Ui.h"

using namespace kvtest;

TEST(SelfTest, ShowsAPinRequestForTheFakeTokenAndEndsPromptly)
{
    auto selfTest = Async([] {
        KV(TestApp)();
        return 0;
    });
    // Two PIN-pad prompts, one of them counting stars up and down for about
    // 19 s, before the PIN request.
    std::vector<HWND> prompts;
    EXPECT_TRUE(WaitUntil(
        [&] {
            prompts.clear();
            for (HWND window : TopWindows())
                if (Text(window) == L"PinPad")
                    prompts.push_back(window);
            return prompts.size() == 2;
        },
        10000, "two PIN-pad prompts"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (HWND prompt : prompts)
                for (HWND child : Children(prompt))
                    if (Text(child).find(L"***") == 0)
                        return true;
            return false;
        },
        10000, "stars on a prompt"));
    HWND dialog = WaitForWindow(L"Enter PIN", 40000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(FindChildByText(dialog, L"To log in to \"fake token\""), nullptr);
    Click(Control(dialog, 5101));
    EXPECT_EQ(selfTest.Get(5000), 0);
    EXPECT_TRUE(TopWindows().empty()) << "the self-test left a window on the screen";
}
