// The message dialog itself, with the library's code linked in and run on the
// library's GUI thread: how each style looks and how each way of ending it
// comes back from its modal loop; the requests no export sends in the form
// they may take; and that the message-box launcher leaves every other request
// alone.
#include "DialogService.h"
#include "Launchers.h"
#include "MessageDialog.h"
#include "MessageBoxDriver.h"

#include <gtest/gtest.h>

#include <map>

using namespace kvtest;

namespace {

// The request id that DialogLauncher answers; it has to differ from the ids the message-box
// requests below use.
constexpr uint32_t kShowDialog = 0x7101;

// Lives on the stack of Run and reaches the launcher as an address in the message parameter. The
// launcher writes result, and Run reads it only after RunBox has returned.
struct DialogRequest {
    long style;
    int countdown;
    const wchar_t* title;
    int result;
};

// Refuses every other id by returning false, which leaves the library's own requests, such as
// 0x1002 further down, to other handlers. For its own id it stays inside the modal loop until the
// dialog ends, so the request is answered only when result is set.
bool DialogLauncher(CMessage* message)
{
    if (message->GetId() != kShowDialog)
        return false;
    auto* request = reinterpret_cast<DialogRequest*>(message->GetParam());
    auto* dialog = new CMessageDialog(nullptr, request->title, wxS("Message & text"), request->style,
                                      request->countdown);
    request->result = dialog->ShowModal();
    delete dialog;
    return true;
}

// Every test registers the launcher in SetUp and destroys the service in TearDown, so no handler
// or window carries over and each test has to register again.
class MessageDialog : public testing::Test {
protected:
    void SetUp() override { GetDialogService()->AddHandler(DialogLauncher); }
    void TearDown() override { CDialogService::DestroyInstance(); }

    // Shows a dialog of this style, lets the check look at it, ends it and
    // returns the modal loop's result.
    static int Run(long style, int countdown, Ending ending,
                   const std::function<void(const ShownBox&)>& check = nullptr)
    {
        // The -1 is none of the results expected from the modal loop, 5100 and 5101, so a dialog
        // that never ran cannot pass for one that ended normally.
        DialogRequest request = {style, countdown, L"Dialog under test", -1};
        const uint32_t delivered = RunBox(
            [&] {
                CMessage message(kShowDialog, reinterpret_cast<uint64_t>(&request), nullptr);
                return static_cast<uint32_t>(SendRequest(&message));
            },
            request.title, ending, check);
        EXPECT_EQ(delivered, 1u);
        return request.result;
    }
};

} // namespace

// The question bit alone decides between Yes/No and OK, while the icon follows an order of its
// own: warning wins over error, error wins over question, and no bits at all give information. So
// question with error shows the error icon above Yes and No.
TEST_F(MessageDialog, StyleBitsChooseTheIconAndTheButtons)
{
    struct Case {
        long style;
        const char* icon; // the kind of icon shown
        bool question;
    };
    const Case cases[] = {
        {0, "information", false},     {wxICON_INFORMATION, "information", false},
        {wxICON_WARNING, "warning", false}, {wxICON_WARNING | wxICON_ERROR, "warning", false},
        {wxICON_ERROR, "error", false}, {wxICON_QUESTION, "question", true},
        {wxICON_QUESTION | wxICON_ERROR, "error", true},
    };
    // Keeps the first picture seen of each kind. Later styles of that kind must show the same one;
    // style 0 stores the information icon, for instance, and wxICON_INFORMATION is compared with
    // it.
    std::map<std::string, Picture> icons;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        Run(c.style, 0, c.question ? Ending::No : Ending::Ok, [&](const ShownBox& box) {
            EXPECT_EQ(box.message, L"Message & text");
            EXPECT_EQ(box.buttons, c.question ? (std::vector<std::wstring>{L"&Yes", L"&No"})
                                              : (std::vector<std::wstring>{L"&OK"}));
            EXPECT_GT(box.icon.width, 0);
            if (icons.count(c.icon)) {
                EXPECT_EQ(box.icon, icons[c.icon]) << "another " << c.icon << " icon";
            } else {
                icons[c.icon] = box.icon;
            }
        });
    }
    ASSERT_EQ(icons.size(), 4u);
    // Starting b one past a compares each pair once, six comparisons for four icons, and never an
    // icon with itself.
    for (auto a = icons.begin(); a != icons.end(); ++a)
        for (auto b = std::next(a); b != icons.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " look alike";
}

// Yes and OK both come back as 5100 and No as 5101. On a box with only OK the two ways out differ:
// Escape counts as pressing OK and gives 5100, while the close box gives 5101 although there is no
// such button.
TEST_F(MessageDialog, TheCloseBoxRefusesAndEscapeTakesTheButtonThereIs)
{
    struct Case {
        long style;
        Ending ending;
        int result;
    };
    const Case cases[] = {
        {wxICON_QUESTION, Ending::Yes, 5100},      {wxICON_QUESTION, Ending::No, 5101},
        {wxICON_QUESTION, Ending::Escape, 5101},   {wxICON_QUESTION, Ending::CloseBox, 5101},
        {wxICON_ERROR, Ending::Ok, 5100},          {wxICON_ERROR, Ending::Enter, 5100},
        {wxICON_ERROR, Ending::Escape, 5100},      {wxICON_ERROR, Ending::CloseBox, 5101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << ", " << Name(c.ending));
        EXPECT_EQ(Run(c.style, 0, c.ending), c.result);
    }
}

TEST_F(MessageDialog, OnlyAQuestionWithAPositiveCountCountsDown)
{
    struct Case {
        long style;
        int countdown;
        const wchar_t* label;
    };
    // Zero and negative counts leave "&Yes" plain, and a box without the question bit ignores its
    // count of 3. The last case shows that an added error bit does not stop a question from
    // counting: 7 gives "&Yes (7s)".
    const Case cases[] = {
        {wxICON_QUESTION, 0, L"&Yes"},
        {wxICON_QUESTION, -3, L"&Yes"},
        {wxICON_ERROR, 3, L"&OK"},
        {wxICON_INFORMATION, 3, L"&OK"},
        {wxICON_QUESTION | wxICON_ERROR, 7, L"&Yes (7s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << std::dec << ", " << c.countdown);
        Run(c.style, c.countdown, c.style & wxICON_QUESTION ? Ending::No : Ending::Ok,
            [&](const ShownBox& box) { EXPECT_EQ(Text(box.yesOrOk), c.label); });
    }
}

// These ids are refused by DialogLauncher and go to the library's own message-box code. A null
// text must show an empty message, and a null reply must not keep the box from appearing or the
// request from being accepted.
TEST_F(MessageDialog, RequestsWithoutTextOrReplyStillShowTheirBox)
{
    struct Case {
        uint32_t id;
        const wchar_t* text;
        bool withReply;
        const wchar_t* title;
        Ending ending;
        uint8_t flag; // what the reply holds afterwards
    };
    // 0x5A marks a reply nobody wrote. It turns into 1 only for 0x1003 answered with Yes and given
    // a reply; the same question without a reply leaves the local flag alone, as do the other ids.
    const Case cases[] = {
        {0x1002, L"Saved & done.", true, L"Information", Ending::Ok, 0x5A},
        {0x1002, nullptr, false, L"Information", Ending::Ok, 0x5A},
        {0x1001, nullptr, true, L"Error", Ending::Ok, 0x5A},
        {0x1003, nullptr, true, L"Question", Ending::Yes, 1},
        {0x1003, L"Sure?", false, L"Question", Ending::Yes, 0x5A},
        {0x1007, nullptr, false, L"Token locked", Ending::Ok, 0x5A},
    };
    // Takes the information icon from a dialog built directly, as the reference for what the
    // 0x1002 boxes show.
    Picture information;
    Run(wxICON_INFORMATION, 0, Ending::Ok, [&](const ShownBox& box) { information = box.icon; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << (c.text ? " with text" : " without text"));
        uint8_t flag = 0x5A;
        const uint32_t delivered = RunBox(
            [&] {
                CMessage message(c.id, reinterpret_cast<uint64_t>(c.text), c.withReply ? &flag : nullptr);
                // Yields 1 only when the request was both delivered and accepted, so either one
                // failing shows up in the check of delivered.
                return static_cast<uint32_t>(SendRequest(&message) && message.WasAccepted());
            },
            c.title, c.ending, [&](const ShownBox& box) {
                if (c.id != 0x1007) {
                    EXPECT_EQ(box.message, c.text ? c.text : L"");
                }
                if (c.id == 0x1002) {
                    EXPECT_EQ(box.icon, information);
                }
            });
        EXPECT_EQ(delivered, 1u);
        EXPECT_EQ(flag, c.flag);
    }
}

// Calls the launcher directly, without the service. The ids include 0x1000 and 0x1008, just
// outside the 0x1001 to 0x1007 span used above, and the parameter 0x10 is not a readable address,
// so the launcher must decide by id before it touches the parameter or the reply.
TEST(MessageBoxLauncher, LeavesOtherRequestsUntouched)
{
    // Their input may be anything; reading it as a text or status would crash.
    for (uint32_t id : {0x0F01u, 0x1000u, 0x1008u, 0x1101u, 0x1301u, 0x1993u, 0x19F1u}) {
        uint8_t reply = 0x5A;
        CMessage message(id, 0x10, &reply);
        EXPECT_FALSE(HandleMessageBox(&message)) << std::hex << id;
        EXPECT_EQ(reply, 0x5A);
    }
}
