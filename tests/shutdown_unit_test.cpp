// The shut-down and dialogs nested in one another, with the library's code
// linked in: a launcher whose dialog runs a box of its own. The box ends first,
// the dialog under it follows, no dialog shown after that appears (neither by
// the dialog's code nor by the launcher), and the request fails as not
// delivered; the GUI thread ends by itself.
#include "Async.h"
#include "DialogService.h"
#include "ThreadEnd.h"
#include "Ui.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>

using namespace kvtest;

namespace {

constexpr uint32_t kNested = 0x7101;

struct Shown {
    int result = 0;
    bool appeared = false;
};

struct Outcome {
    Shown outer, inner, further, after;
};
Outcome g_outcome;

void ShowModalDialog(wxWindow* parent, const wxString& title, Shown* shown)
{
    wxDialog dialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(320, 200),
                    wxDEFAULT_DIALOG_STYLE | (parent ? 0 : wxDIALOG_NO_PARENT));
    dialog.Bind(wxEVT_SHOW, [shown](wxShowEvent& event) {
        if (event.IsShown())
            shown->appeared = true;
        event.Skip();
    });
    shown->result = dialog.ShowModal();
}

bool NestedLauncher(CMessage* message)
{
    if (message->GetId() != kNested)
        return false;
    {
        wxDialog outer(nullptr, wxID_ANY, "Outer", wxDefaultPosition, wxSize(400, 300),
                       wxDEFAULT_DIALOG_STYLE | wxDIALOG_NO_PARENT);
        outer.Bind(wxEVT_SHOW, [](wxShowEvent& event) {
            if (event.IsShown())
                g_outcome.outer.appeared = true;
            event.Skip();
        });
        // Once its loop runs, the dialog shows a box; after the box, another one.
        outer.CallAfter([&outer] {
            ShowModalDialog(&outer, "Inner", &g_outcome.inner);
            ShowModalDialog(&outer, "Further", &g_outcome.further);
        });
        g_outcome.outer.result = outer.ShowModal();
    }
    ShowModalDialog(nullptr, "After", &g_outcome.after);
    return true;
}

} // namespace

TEST(ModalShutdown, NestedDialogsEndInnermostFirstAndNoFurtherOneAppears)
{
    g_outcome = {};
    GetDialogService()->AddHandler(NestedLauncher);
    auto send = Async([] {
        CMessage message(kNested, 0, nullptr);
        return SendRequest(&message);
    });
    const HWND inner = WaitForWindow(L"Inner");
    ASSERT_NE(inner, nullptr);
    const DWORD gui = GetWindowThreadProcessId(inner, nullptr);

    CDialogService::DestroyInstance();
    EXPECT_TRUE(EndedByItself(gui)) << "the GUI thread was terminated instead of ending";
    EXPECT_FALSE(send.Get()) << "a request whose dialog the shut-down ended counts as not delivered";
    EXPECT_EQ(g_outcome.inner.result, wxID_CANCEL);
    EXPECT_EQ(g_outcome.outer.result, wxID_CANCEL);
    EXPECT_TRUE(g_outcome.outer.appeared && g_outcome.inner.appeared);
    EXPECT_EQ(g_outcome.further.result, wxID_CANCEL);
    EXPECT_FALSE(g_outcome.further.appeared) << "the dialog's code showed a box after the shut-down";
    EXPECT_EQ(g_outcome.after.result, wxID_CANCEL);
    EXPECT_FALSE(g_outcome.after.appeared) << "the launcher showed a dialog after the shut-down";
    EXPECT_TRUE(TopWindows().empty()) << "a dialog outlived the shut-down";
}
