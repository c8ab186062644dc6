// The text panel with the library's code linked in, built on the library's GUI
// thread: how it cuts a text into lines, and how it frames and sets them.
#include "DialogService.h"
#include "TextPanel.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRunOnGuiThread = 0x7201;

// Runs the function whose address the message carries, and answers false for any other id. The
// function is a local of Make, so it must have run before Make returns.
bool GuiLauncher(CMessage* message)
{
    if (message->GetId() != kRunOnGuiThread)
        return false;
    (*reinterpret_cast<std::function<void()>*>(message->GetParam()))();
    return true;
}

// What a panel made on the GUI thread holds: its lines as the user reads them
// ('&' shown as typed), where the first line stands, and its lines' fonts.
struct Panel {
    std::vector<std::wstring> lines;
    // Stays at the default position when the panel has no lines.
    wxPoint firstLine = wxDefaultPosition;
    bool tabTraversal = false;
    bool borderless = false;
    std::vector<int> weights;
    std::vector<int> pointSizes;
    int defaultPointSize = 0;
};

class TextPanel : public testing::Test {
protected:
    void SetUp() override { GetDialogService()->AddHandler(GuiLauncher); }
    // The service goes after each test, so SetUp registers the launcher anew for the next one.
    void TearDown() override { CDialogService::DestroyInstance(); }

    static Panel Make(const wxString& text, uint32_t wrap, wxFontWeight weight = wxFONTWEIGHT_NORMAL,
                      int pointSize = 0, long style = 0)
    {
        Panel panel;
        // Captures by reference and is passed by address, and the panel is returned right after
        // SendRequest: the code relies on the request having been carried out by then.
        std::function<void()> build = [&] {
            // Never shown. As the parent it also deletes the panel created with new below, when it
            // goes out of scope.
            wxDialog host(nullptr, wxID_ANY, wxS("host"));
            panel.defaultPointSize = host.GetFont().GetPointSize();
            auto* made = new CTextPanel(&host, text, wrap, weight, pointSize, style);
            panel.tabTraversal = made->HasFlag(wxTAB_TRAVERSAL);
            panel.borderless = made->GetBorder() == wxBORDER_NONE;
            for (wxWindow* child : made->GetChildren()) {
                auto* line = wxDynamicCast(child, wxStaticText);
                if (!line)
                    continue;
                // Checked before the line is added, so only the first line's position is kept.
                if (panel.lines.empty())
                    panel.firstLine = line->GetPosition();
                // GetLabelText takes out the access-key marks, so an '&' that the panel doubled
                // for display compares as the single one typed.
                panel.lines.push_back(line->GetLabelText().ToStdWstring());
                panel.weights.push_back(line->GetFont().GetWeight());
                panel.pointSizes.push_back(line->GetFont().GetPointSize());
            }
        };
        CMessage message(kRunOnGuiThread, reinterpret_cast<uint64_t>(&build), nullptr);
        EXPECT_TRUE(SendRequest(&message));
        return panel;
    }
};

using Lines = std::vector<std::wstring>;

} // namespace

TEST_F(TextPanel, CutsLinesAtNewlinesAndAtTheFirstBlankOnceLongEnough)
{
    struct Case {
        const char* what;
        std::wstring text;
        uint32_t wrap;
        Lines lines;
    };
    // Eight groups of five characters: 40 in all, with the last blank at index 39.
    const std::wstring groups = L"0001 0203 0405 0607 0809 0A0B 0C0D 0E0F ";
    // The cases pin one rule: the first blank at or past the wrap length ends the line and is
    // dropped, while earlier blanks stay. In "abc defgh ij" at 5 the blank at index 3 comes too
    // soon and the one at index 9 cuts. Counting starts anew on each line, so the second blank of
    // "abc  def" at 3 opens the next line.
    const Case cases[] = {
        {"empty text", L"", 10, {}},
        {"short text", L"abc", 10, {L"abc"}},
        {"newlines", L"one\ntwo", 10, {L"one", L"two"}},
        {"a trailing newline adds no line", L"one\ntwo\n", 10, {L"one", L"two"}},
        {"a newline alone", L"\n", 10, {L""}},
        {"two newlines in a row", L"one\n\ntwo", 10, {L"one", L"", L"two"}},
        {"40 characters at 39: the final blank is dropped", groups, 39, {groups.substr(0, 39)}},
        {"the blank at 40 characters ends the line", groups + L"1011 1213 ", 39,
         {groups.substr(0, 39), L"1011 1213 "}},
        {"a final blank before the wrap length stays", L"AAAA ", 39, {L"AAAA "}},
        {"a second blank starts the next line", L"abc  def", 3, {L"abc", L" def"}},
        {"wrap length 0: every blank ends a line", L"one two  three", 0, {L"one", L"two", L"", L"three"}},
        {"wrap length 0: a blank at the start", L" a", 0, {L"", L"a"}},
        {"a word is never split", L"abc defgh ij", 5, {L"abc defgh", L"ij"}},
        {"a long word makes a line of its own", L"abcdefg hi", 3, {L"abcdefg", L"hi"}},
        {"a newline ends a long line too", L"abcd\nef", 2, {L"abcd", L"ef"}},
        {"carriage returns and tabs are characters", L"a\tb\rc d", 3, {L"a\tb\rc", L"d"}},
        {"'&' shows as typed", L"Smith && Co & Sons", 40, {L"Smith && Co & Sons"}},
        {"length in string units: a pair counts twice", L"\xD83D\xDE00" L"a b", 3, {L"\xD83D\xDE00" L"a", L"b"}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since all of them fail at the same statement.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Make(c.text, c.wrap).lines, c.lines);
    }
}

TEST_F(TextPanel, FramesTheLinesUnlessPlainAndSetsTheirFont)
{
    struct Case {
        const char* what;
        long style;
        wxFontWeight weight;
        int pointSize; // 0: the default
        bool borderless;
        wxPoint firstLine;
    };
    // A frame moves the first line in by 2 pixels each way. Style 0 and wxBORDER_NONE must come
    // out alike, both borderless with the line at (0, 0).
    const Case cases[] = {
        {"style 0: plain, borderless", 0, wxFONTWEIGHT_NORMAL, 0, true, wxPoint(0, 0)},
        {"sunken: framed", wxBORDER_SUNKEN, wxFONTWEIGHT_BOLD, 0, false, wxPoint(2, 2)},
        {"simple border: framed", wxBORDER_SIMPLE, wxFONTWEIGHT_NORMAL, 12, false, wxPoint(2, 2)},
        {"no border named: plain", wxBORDER_NONE, wxFONTWEIGHT_BOLD, 14, true, wxPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Panel panel = Make(L"first line\nsecond line", 40, c.weight, c.pointSize, c.style);
        // Ends the test here if the cut is wrong, because the fonts compared below are expected
        // for exactly two lines.
        ASSERT_EQ(panel.lines.size(), 2u);
        EXPECT_TRUE(panel.tabTraversal);
        EXPECT_EQ(panel.borderless, c.borderless);
        EXPECT_EQ(panel.firstLine, c.firstLine);
        // A size of 0 stands for the host dialog's own font size, read when the panel was made, so
        // the expectation holds whatever the system font is.
        const int pointSize = c.pointSize ? c.pointSize : panel.defaultPointSize;
        EXPECT_EQ(panel.weights, std::vector<int>(2, c.weight));
        EXPECT_EQ(panel.pointSizes, std::vector<int>(2, pointSize));
    }
}
