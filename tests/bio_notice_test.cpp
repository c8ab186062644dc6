// The biometric token notice through its exports: the authentication and
// enrolment forms as the user sees them, the scan counter and the retitling,
// show, update and hide in every order, and the boxes shown over it.
#include "Async.h"
#include "Library.h"
#include "NoticeDriver.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const std::vector<std::wstring> kHeading = {
    L"Please swipe your finger over the Lumetra Bio Token",
    L"sensor when the yellow light starts flashing",
};

std::vector<std::wstring> Join(std::vector<std::wstring> a, const std::vector<std::wstring>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::wstring> kAuthenticationTexts = Join(kHeading, {
    L"",
    L"Authentication to the Lumetra Bio Token is required for this operation.",
    L"",
    L"Please wait for the yellow light to start flashing. Then swipe your finger",
    L"over the sensor of the Lumetra Bio Token.",
    L"",
    L"This dialog will automatically disappear once the authentication has completed.",
});

const std::vector<std::wstring> kEnrolmentTexts = Join(kHeading, {
    L"",
    L"You can now enrol a new fingerprint on the Lumetra Bio Token.",
    L"",
    L"Please wait for the yellow light to start flashing. Then swipe your finger",
    L"over the sensor of the Lumetra Bio Token.",
    L"",
    L"This dialog will automatically disappear once the enrolment has completed.",
    L"Scan number:",
    L"1",
});

uint32_t ShowAuthentication()
{
    uint32_t out = 0;
    const uint32_t status = KV(DLG_ShowSupertokenAuthDlg)(&out);
    EXPECT_EQ(out, 1u);
    return status;
}

// The enrolment form, with the hint turned off for the time of the call.
uint32_t ShowEnrolment()
{
    PrivateMachineSettings machine;
    machine.SetDword(L"ShowEnrolmentHint", 0);
    uint32_t out = 0;
    const uint32_t status = KV(DLG_ShowSupertokenEnrolDlg)(&out);
    EXPECT_EQ(out, 1u);
    return status;
}

// Shows the authentication form and waits for it; null (and a failure) when it
// does not come.
HWND AuthenticationNotice()
{
    if (ShowAuthentication() != 0)
        ADD_FAILURE() << "DLG_ShowSupertokenAuthDlg failed";
    return WaitForWindow(kBioTitle);
}

LOGFONTW FontOf(HWND control)
{
    LOGFONTW font = {};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle ? handle : GetStockObject(SYSTEM_FONT), sizeof font, &font);
    return font;
}

// The height in pixels that a font of this many points has on the screen.
LONG PixelHeight(int points)
{
    HDC screen = GetDC(nullptr);
    const LONG height = MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return height;
}

SIZE TextExtent(HWND control)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::wstring text = Text(control);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

// The static text controls (not pictures) of a window, in order.
std::vector<HWND> TextControls(HWND window)
{
    std::vector<HWND> texts;
    for (HWND child : ChildrenOfClass(window, L"Static")) {
        const LONG kind = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
        if (kind != SS_BITMAP && kind != SS_ICON)
            texts.push_back(child);
    }
    return texts;
}

COLORREF ScreenColourAt(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// A picture with a mask (an icon) or an alpha channel (a bitmap) lets the
// background show through where it is transparent.
bool TransparentAt(HWND control, const Picture& picture, int x, int y)
{
    if (PictureColourAt(control, x, y) == CLR_INVALID)
        return true;
    return (picture.pixels.at(static_cast<size_t>(y) * picture.width + x) >> 24) == 0;
}

} // namespace

TEST(BioNotice, AuthenticationShowsHeadingMessageAndPicture)
{
    HWND notice = AuthenticationNotice();
    ASSERT_NE(notice, nullptr);
    ExpectNoticeWindow(notice);
    EXPECT_EQ(StaticTexts(notice), kAuthenticationTexts);

    // The heading: bold, 12 points, on a yellow band that runs across the column.
    const std::vector<HWND> texts = TextControls(notice);
    ASSERT_GE(texts.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const LOGFONTW font = FontOf(texts[i]);
        EXPECT_GE(font.lfWeight, FW_BOLD);
        EXPECT_EQ(std::abs(font.lfHeight), PixelHeight(12));
        EXPECT_EQ(GetWindowLongW(texts[i], GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    }
    EXPECT_LT(FontOf(texts[3]).lfWeight, FW_BOLD) << "the message is in the default font";
    RECT first = {}, message = {};
    GetWindowRect(texts[0], &first);
    GetWindowRect(texts[3], &message);
    EXPECT_GE(first.right - first.left, message.right - message.left) << "the band spans the text column";
    EXPECT_TRUE(WaitUntil([&] { return ScreenColourAt(first.left + 1, first.top + 1) == RGB(255, 255, 0); }, kWaitMs,
                          "the yellow band on the screen"));

    // The token's picture right of the texts, its background transparent.
    const std::vector<HWND> pictures = StaticPictures(notice);
    ASSERT_EQ(pictures.size(), 1u);
    const Picture picture = PictureOf(pictures[0]);
    EXPECT_EQ(picture.width, 154);
    EXPECT_EQ(picture.height, 140);
    EXPECT_TRUE(TransparentAt(pictures[0], picture, 0, 0)) << "the background shows through";
    EXPECT_FALSE(TransparentAt(pictures[0], picture, 77, 70)) << "the token is opaque";
    RECT picturePlace = {};
    GetWindowRect(pictures[0], &picturePlace);
    EXPECT_GE(picturePlace.left, message.right);
    Screenshot("bio-notice-authentication");

    // Alt+F4 hides it, as the toolkit does with a dialog without buttons; the
    // hide still takes it down.
    CloseBox(notice);
    Settle(notice);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_FALSE(IsWindow(notice)) << "the notice is gone when the hide returns";
}

TEST(BioNotice, EnrolmentCountsScansInTheTitleAndTheCounter)
{
    ASSERT_EQ(ShowEnrolment(), 0u);
    HWND notice = WaitForWindow(L"Lumetra Bio Token - enrolling finger (scan 1)");
    ASSERT_NE(notice, nullptr);
    ExpectNoticeWindow(notice);
    EXPECT_EQ(StaticTexts(notice), kEnrolmentTexts) << "the first update counts scan 1; the label reads 1 already";
    const std::vector<HWND> texts = TextControls(notice);
    HWND counter = texts.back();
    EXPECT_GE(FontOf(counter).lfWeight, FW_BOLD);
    EXPECT_EQ(std::abs(FontOf(counter).lfHeight), PixelHeight(64));
    RECT picture = {}, place = {};
    GetWindowRect(StaticPictures(notice).at(0), &picture);
    GetWindowRect(counter, &place);
    EXPECT_GE(place.left, picture.right) << "the counter stands right of the picture";
    Screenshot("bio-notice-enrolment");

    for (int scan = 2; scan <= 10; ++scan) {
        ASSERT_EQ(KV(DLG_UpdateSuperTokenEnrolDlg)(), 0u);
        EXPECT_EQ(Text(notice), L"Lumetra Bio Token - enrolling finger (scan " + std::to_wstring(scan) + L")");
        EXPECT_EQ(Text(counter), std::to_wstring(scan)) << "the same label counts on";
    }
    // Two digits fit: the notice made room for the wider count.
    RECT client = {}, shown = {};
    GetWindowRect(counter, &shown);
    GetClientRect(counter, &client);
    EXPECT_GE(client.right, TextExtent(counter).cx);
    RECT frame = {};
    GetWindowRect(notice, &frame);
    EXPECT_LE(shown.right, frame.right);

    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_FALSE(IsWindow(notice));
}

TEST(BioNotice, AnUpdateRetitlesAnAuthenticationNotice)
{
    HWND notice = AuthenticationNotice();
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(KV(DLG_UpdateSuperTokenEnrolDlg)(), 0u);
    EXPECT_EQ(Text(notice), L"Lumetra Bio Token - enrolling finger (scan 1)");
    EXPECT_EQ(StaticTexts(notice), kAuthenticationTexts) << "no counter to change";
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
}

TEST(BioNotice, UpdateAndHideWithoutANoticeDoNothing)
{
    EXPECT_EQ(KV(DLG_UpdateSuperTokenEnrolDlg)(), 0u);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_EQ(CountWindows(kBioTitle), 0u);
    // The service still answers, and a notice shows afterwards.
    ASSERT_EQ(ShowAuthentication(), 0u);
    EXPECT_EQ(CountWindows(kBioTitle), 1u);
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
}

TEST(BioNotice, NullOutPointersShowNothing)
{
    EXPECT_EQ(KV(DLG_ShowSupertokenAuthDlg)(nullptr), 0x80003000u);
    EXPECT_EQ(KV(DLG_ShowSupertokenEnrolDlg)(nullptr), 0x80003000u);
    EXPECT_EQ(CountWindows(kBioTitle), 0u);
    EXPECT_EQ(CountWindows(kHintTitle), 0u);
}

TEST(BioNotice, ASecondShowReplacesTheFirst)
{
    HWND first = AuthenticationNotice();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(ShowEnrolment(), 0u);
    EXPECT_FALSE(IsWindow(first)) << "the first notice went before the second came";
    HWND second = WaitForWindow(L"Lumetra Bio Token - enrolling finger (scan 1)");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountWindows(kBioTitle) + CountWindows(Text(second)), 1u) << "one notice on the screen";
    EXPECT_EQ(OwnerOfNextBox(), second) << "the second notice is the parent window";
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_FALSE(IsWindow(second));
}

TEST(BioNotice, ABoxStandsOverTheNoticeWhileItKeepsPainting)
{
    HWND notice = AuthenticationNotice();
    ASSERT_NE(notice, nullptr);

    auto retry = Async([] { return KV(DLG_AuthFailRetryDialog)(); });
    HWND box = WaitForWindow(L"Authentication failed");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), notice) << "the notice is the box's parent";
    EXPECT_TRUE(Repaints(notice)) << "the box's loop paints the notice";
    Screenshot("bio-notice-with-retry-box");
    Click(Control(box, 5101));
    EXPECT_EQ(retry.Get(), 1u);
    EXPECT_TRUE(IsWindow(notice)) << "the notice stays up after the box";
    EXPECT_TRUE(Repaints(notice)) << "the request loop paints the notice";
    EXPECT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
}

// The hide clears the parent window only while it names the notice: a window
// set before the show is not kept, one set meanwhile stays.
TEST(BioNotice, HideLeavesAParentSetMeanwhileAndClearsItself)
{
    CallerWindow caller;
    ASSERT_TRUE(caller.MakeParent());
    ASSERT_EQ(OwnerOfNextBox(), caller.top());

    HWND notice = AuthenticationNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(OwnerOfNextBox(), notice);
    ASSERT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_EQ(OwnerOfNextBox(), nullptr) << "no parent window after the hide";

    ASSERT_EQ(ShowAuthentication(), 0u);
    ASSERT_TRUE(caller.MakeParent());
    ASSERT_EQ(KV(DLG_HideSupertokenDlg)(), 0u);
    EXPECT_EQ(OwnerOfNextBox(), caller.top()) << "the caller's window set while the notice was up";
}
