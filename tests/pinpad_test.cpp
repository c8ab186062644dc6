// The PIN-pad prompt through its exports, as a middleware driving a PIN-pad
// reader meets it: the five forms, the step labels, the echo line and the
// reader's outcomes, Abort, hiding, handles that name no prompt, two prompts
// at once, a message box over a prompt, and the end of the service.
#include "pinpad_driver.h"

#include "Async.h"
#include "MessageBoxDriver.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace pinpadtest;

namespace {

const Form kForms[] = {Form::Verify, Form::Modify, Form::Legal, Form::NoPin, Form::LegalNoPin};

const std::vector<std::wstring> kVerifySteps = {L"Enter your PIN"};
const std::vector<std::wstring> kModifySteps = {L"Enter your PIN", L"Enter the new PIN", L"Confirm the new PIN"};
const std::wstring kWarning = L"You are about to create a legally binding digital signature!";

// Builds a full line of 15 positions: Stars(3) is three stars and 12 underscores. The argument
// must not exceed 15, because 15 - n is unsigned and would wrap to a huge length.
std::wstring Stars(size_t n)
{
    return std::wstring(n, L'*') + std::wstring(15 - n, L'_');
}

// The texts of every static text of the prompt, for seeing that nothing changed.
std::vector<std::wstring> Everything(const Prompt& prompt)
{
    // The step colours are appended as one more entry, for example BGG, because a step change
    // alters only colours and the texts alone would compare equal. Button texts and pictures are
    // not part of the snapshot.
    std::vector<std::wstring> texts = StaticTexts(prompt.window);
    const std::string colours = Describe(prompt.StepColours());
    texts.emplace_back(colours.begin(), colours.end());
    return texts;
}

// A reader step and the echo line it leaves.
struct EchoCase {
    const char* what;
    // A plain function pointer, so the lambdas in the tables cannot capture anything and get the
    // prompt as their argument.
    void (*step)(const Prompt&);
    std::wstring expected;
};

// The cases form one running sequence on the same prompt. Each starts from the line the previous
// one left, so moving or removing a case changes what the later ones should expect.
void RunEchoCases(const Prompt& prompt, const std::vector<EchoCase>& cases)
{
    for (const EchoCase& c : cases) {
        c.step(prompt);
        EXPECT_EQ(prompt.Echo(), c.expected) << c.what;
    }
}

} // namespace

TEST(PinPadForms, EachExportShowsItsFormWithOrWithoutAbort)
{
    for (Form form : kForms) {
        for (bool abortButton : {false, true}) {
            const FormTraits traits = Traits(form);
            SCOPED_TRACE(std::string(traits.name) + (abortButton ? " with Abort" : " without Abort"));
            Prompt prompt(form, abortButton);
            ASSERT_TRUE(prompt.Made());
            EXPECT_NE(prompt.handle, reinterpret_cast<PinPadHandle>(0x5A5A)) << "the handle slot was not written";

            const LONG style = GetWindowLongW(prompt.window, GWL_STYLE);
            const LONG exStyle = GetWindowLongW(prompt.window, GWL_EXSTYLE);
            EXPECT_TRUE(style & WS_CAPTION);
            EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, no close box";
            EXPECT_TRUE(exStyle & WS_EX_TOPMOST) << "above all other windows";
            EXPECT_EQ(GetWindow(prompt.window, GW_OWNER), nullptr) << "no parent";

            EXPECT_EQ(prompt.StepTexts(), traits.verifyOnly ? kVerifySteps : kModifySteps);
            // A new prompt stands at its first step: that label is black, and in the modification
            // form the other two are grey.
            EXPECT_EQ(Describe(prompt.StepColours()), traits.verifyOnly ? "B" : "BGG");
            for (HWND label : prompt.StepLabels())
                EXPECT_EQ(FontOf(label).family, FF_SWISS);
            EXPECT_NE(FindChildByText(prompt.window, L"Action to perform"), nullptr);

            HWND echo = prompt.EchoLine();
            // A form without echo must have no echo line at all, not merely an empty one.
            EXPECT_EQ(echo != nullptr, traits.keyboardEcho);
            if (echo) {
                EXPECT_EQ(prompt.Echo(), kResting);
                EXPECT_EQ(FontOf(echo).weight, FW_BOLD);
                EXPECT_EQ(FontOf(echo).family, FF_MODERN);
            }

            const std::vector<HWND> pictures = StaticPictures(prompt.window);
            HWND warning = FindChildByText(prompt.window, kWarning);
            // Fatal on a mismatch, because the first picture is read below when the form has a
            // legal notice.
            ASSERT_EQ(pictures.size(), traits.legalNotice ? 1u : 0u);
            EXPECT_EQ(warning != nullptr, traits.legalNotice);
            if (traits.legalNotice) {
                const Picture picture = PictureOf(pictures[0]);
                EXPECT_EQ(picture.width, 300);
                EXPECT_EQ(picture.height, 248);
                EXPECT_EQ(FontOf(warning).weight, FW_BOLD);
                EXPECT_EQ(StaticTexts(prompt.window).front(), kWarning) << "the warning above the steps";
            }

            HWND abort = prompt.Abort();
            EXPECT_EQ(abort != nullptr, abortButton);
            if (abort) {
                EXPECT_EQ(Text(abort), L"&Abort");
                EXPECT_TRUE(IsEnabled(abort));
            }
            // Polled for the forms without a button as well: there the answer is false, not an
            // error.
            EXPECT_FALSE(prompt.ShouldAbort());

            std::string shot = std::string("pinpad_") + traits.name + (abortButton ? "_abort" : "");
            // The form names contain blanks, which become underscores in the screenshot name, as
            // in pinpad_legal_verification_abort.
            std::replace(shot.begin(), shot.end(), ' ', '_');
            // Six pictures result: the five forms with Abort, and the modification form without
            // it.
            if (abortButton || form == Form::Modify)
                Screenshot(shot);
        }
    }
}

TEST(PinPadForms, ANullHandleSlotMakesNothing)
{
    for (Form form : kForms)
        for (bool abortButton : {false, true})
            EXPECT_FALSE(ShowExport(form)(nullptr, abortButton)) << Traits(form).name;
    // The refused calls must not leave a window behind. This also needs every earlier prompt of
    // this process to be gone, which the destructor of Prompt sees to.
    EXPECT_TRUE(PromptWindows().empty());
}

TEST(PinPadSteps, TheCurrentStepIsBlackAndTheOthersGrey)
{
    Prompt change(Form::Modify, false);
    ASSERT_TRUE(change.Made());
    // Starting from BGG, black moves one label to the right with each NextPin. The third call
    // moves it past the last label, and further calls leave all three grey.
    const char* const after[] = {"GBG", "GGB", "GGG", "GGG", "GGG"};
    for (int next = 0; next < 5; ++next) {
        // Stars are entered in each round, even after the last step, so that the return to the
        // resting line can be seen.
        change.AddChar(3);
        ASSERT_EQ(change.Echo(), Stars(3));
        change.NextPin();
        EXPECT_EQ(Describe(change.StepColours()), after[next]) << "after NextPin " << next + 1;
        EXPECT_EQ(change.Echo(), kResting) << "NextPin puts the echo line back to rest";
        EXPECT_EQ(change.StepTexts(), kModifySteps);
    }

    Prompt verify(Form::Verify, true);
    ASSERT_TRUE(verify.Made());
    // With a single step the first NextPin already turns the label grey, and the others must not
    // bring black back.
    for (int next = 0; next < 3; ++next) {
        verify.NextPin();
        EXPECT_EQ(Describe(verify.StepColours()), "G") << "after NextPin " << next + 1;
    }
    // NextPin still acts on the step labels when there is no echo line to reset.
    Prompt withoutEcho(Form::NoPin, false);
    ASSERT_TRUE(withoutEcho.Made());
    withoutEcho.NextPin();
    EXPECT_EQ(Describe(withoutEcho.StepColours()), "G");
}

TEST(PinPadEcho, StarsFillTheLineFromTheLeftAndNeverOverflowIt)
{
    Prompt prompt(Form::Verify, true);
    ASSERT_TRUE(prompt.Made());
    // The star count runs 0, 0, 3, 2, 15, 15, 14, 0, 1, 0, 0. The DelChar after the two surplus
    // AddChar calls shows that they were dropped and not counted: it leads to 14 at once.
    RunEchoCases(prompt, {
        {"DelChar on the resting line", [](const Prompt& p) { p.DelChar(); }, kResting},
        {"ClearChars on the resting line", [](const Prompt& p) { p.ClearChars(); }, kResting},
        {"three AddChar", [](const Prompt& p) { p.AddChar(3); }, Stars(3)},
        {"a DelChar", [](const Prompt& p) { p.DelChar(); }, Stars(2)},
        {"AddChar up to 15", [](const Prompt& p) { p.AddChar(13); }, Stars(15)},
        {"AddChar on 15 stars", [](const Prompt& p) { p.AddChar(2); }, Stars(15)},
        {"DelChar on 15 stars", [](const Prompt& p) { p.DelChar(); }, Stars(14)},
        {"ClearChars", [](const Prompt& p) { p.ClearChars(); }, kResting},
        {"AddChar after clearing", [](const Prompt& p) { p.AddChar(); }, Stars(1)},
        {"DelChar of the last star", [](const Prompt& p) { p.DelChar(); }, kResting},
        {"AddChar 15 then ClearChars", [](const Prompt& p) { p.AddChar(15); p.ClearChars(); }, kResting},
    });
    Screenshot("pinpad_echo_line_stars");
}

TEST(PinPadEcho, TheReaderOutcomeIsCentredOnTheLine)
{
    Prompt prompt(Form::Modify, true);
    ASSERT_TRUE(prompt.Made());
    // Blanks turn into underscores and the text is centred, with an odd position left over going
    // to the right: Ok Pressed has 10 characters, so 2 go before it and 3 after. Stars cover this
    // line from the left, and DelChar uncovers what was below. Cancel replaces five stars, and the
    // later DelChar changes nothing, so an outcome also sets the star count to zero.
    RunEchoCases(prompt, {
        {"Accept", [](const Prompt& p) { p.Accept(); }, L"__Ok_Pressed___"},
        {"AddChar after Accept", [](const Prompt& p) { p.AddChar(); }, L"*_Ok_Pressed___"},
        {"AddChar again", [](const Prompt& p) { p.AddChar(); }, L"**Ok_Pressed___"},
        {"DelChar", [](const Prompt& p) { p.DelChar(); }, L"*_Ok_Pressed___"},
        {"Cancel after stars", [](const Prompt& p) { p.AddChar(4); p.Cancel(); }, L"Cancel_Pressed_"},
        {"Timeout", [](const Prompt& p) { p.Timeout(); }, L"_Timer_Expired_"},
        {"DelChar without a star", [](const Prompt& p) { p.DelChar(); }, L"_Timer_Expired_"},
        {"ClearChars", [](const Prompt& p) { p.ClearChars(); }, kResting},
        {"Accept, then NextPin", [](const Prompt& p) { p.Accept(); p.NextPin(); }, kResting},
    });
    prompt.Accept();
    Screenshot("pinpad_modification_accepted");
}

TEST(PinPadEcho, FormsWithoutAnEchoLineIgnoreEchoSteps)
{
    for (Form form : {Form::NoPin, Form::LegalNoPin}) {
        SCOPED_TRACE(Traits(form).name);
        Prompt prompt(form, true);
        ASSERT_TRUE(prompt.Made());
        // The snapshot holds texts and step colours, so an echo step that reached a step label by
        // mistake would show up too.
        const std::vector<std::wstring> before = Everything(prompt);
        prompt.AddChar(16);
        prompt.DelChar();
        prompt.ClearChars();
        prompt.Accept();
        prompt.Cancel();
        prompt.Timeout();
        EXPECT_EQ(Everything(prompt), before);
        EXPECT_EQ(prompt.EchoLine(), nullptr);
        EXPECT_TRUE(IsWindowVisible(prompt.window));
    }
}

TEST(PinPadAbort, AClickIsReportedToEveryLaterPoll)
{
    Prompt prompt(Form::Modify, true);
    ASSERT_TRUE(prompt.Made());
    prompt.AddChar(2);
    EXPECT_FALSE(prompt.ShouldAbort());
    // Polled twice before the click, since a poll that itself set or switched the answer would
    // show only on the second call.
    EXPECT_FALSE(prompt.ShouldAbort()) << "polling changes nothing";
    const std::vector<std::wstring> before = Everything(prompt);

    Click(prompt.Abort());
    // The click is waited for because the prompt's window may handle it only after Click has
    // returned.
    ASSERT_TRUE(WaitUntil([&] { return prompt.ShouldAbort(); }, kWaitMs, "the click to be reported"));
    EXPECT_EQ(Everything(prompt), before) << "the click changes nothing on the prompt";
    EXPECT_TRUE(IsWindowVisible(prompt.window));
    EXPECT_TRUE(IsEnabled(prompt.Abort()));

    // The report must survive the reader's further steps, including the change to the next PIN, so
    // that a caller who polls late still learns of the click.
    prompt.NextPin();
    prompt.AddChar();
    prompt.Accept();
    EXPECT_TRUE(prompt.ShouldAbort()) << "after later steps";
    Click(prompt.Abort());
    // Lets the window work through the second click before the poll. Otherwise an answer that
    // switched back to false could be missed.
    Settle(prompt.window);
    EXPECT_TRUE(prompt.ShouldAbort()) << "after a second click";
    EXPECT_EQ(prompt.Echo(), L"__Ok_Pressed___") << "the steps still work";
}

TEST(PinPadHide, TheWindowIsGoneWhenTheCallReturns)
{
    for (Form form : kForms) {
        SCOPED_TRACE(Traits(form).name);
        Prompt prompt(form, true);
        ASSERT_TRUE(prompt.Made());
        HWND window = prompt.window;
        prompt.Hide();
        // Checked without waiting, because a caller may rely on the window being destroyed by the
        // time the hide call returns.
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_TRUE(PromptWindows().empty());
}

// Handles that name no live prompt: never shown, garbage, already hidden.
// Every step, hide and poll with them does nothing, and a live prompt beside
// them keeps what it shows.
TEST(PinPadHandles, AHandleOfNoLivePromptDoesNothing)
{
    Prompt gone(Form::Modify, true);
    ASSERT_TRUE(gone.Made());
    // Kept for the list below, where it stands for a handle that was valid once.
    const PinPadHandle goneHandle = gone.handle;
    gone.Hide();
    gone.Hide(); // a second hide

    Prompt live(Form::Modify, true);
    ASSERT_TRUE(live.Made());
    EXPECT_NE(live.handle, goneHandle) << "a handle is never given out twice";
    // Puts the live prompt into a state that stray calls would disturb: second step, two stars,
    // Abort reported. Another NextPin would clear the stars, and an AddChar would make them three.
    live.AddChar(4);
    live.NextPin();
    live.AddChar(2);
    Click(live.Abort());
    ASSERT_TRUE(WaitUntil([&] { return live.ShouldAbort(); }, kWaitMs, "the click to be reported"));
    const std::vector<std::wstring> before = Everything(live);

    int local = 0;
    // Some of these are close to real ones: the live prompt's window handle, its prompt handle
    // plus one, and the address of a readable variable. A handle has to be looked up as a whole
    // value and never followed as a pointer.
    const PinPadHandle unknown[] = {
        nullptr,
        goneHandle,
        reinterpret_cast<PinPadHandle>(static_cast<uintptr_t>(0xDEADBEEF)),
        reinterpret_cast<PinPadHandle>(~static_cast<uintptr_t>(0)),
        reinterpret_cast<PinPadHandle>(live.window),
        &local,
        reinterpret_cast<PinPadHandle>(reinterpret_cast<uintptr_t>(live.handle) + 1),
    };
    for (PinPadHandle handle : unknown) {
        SCOPED_TRACE(testing::Message() << "handle " << handle);
        KV(DLG_PinPadKeyboardInputNextPin)(handle);
        KV(DLG_PinPadKeyboardInputAddChar)(handle);
        KV(DLG_PinPadKeyboardInputDelChar)(handle);
        KV(DLG_PinPadKeyboardInputClearChars)(handle);
        KV(DLG_PinPadKeyboardInputAccept)(handle);
        KV(DLG_PinPadKeyboardInputCancel)(handle);
        KV(DLG_PinPadKeyboardInputTimeout)(handle);
        // The live prompt would answer true at this point, so false shows that an unknown handle
        // does not fall back to another prompt.
        EXPECT_FALSE(KV(DLG_PinPadKeyboardInputShouldAbort)(handle));
        KV(DLG_PinPadHideDialog)(handle);
        // Compared once after the whole series. Steps that reached the live prompt could not
        // cancel each other out, because Timeout comes last and would leave its text on the echo
        // line.
        EXPECT_EQ(Everything(live), before);
        EXPECT_TRUE(IsWindowVisible(live.window));
    }
    // The address of this variable was passed as a handle; it must not have been written through.
    EXPECT_EQ(local, 0);
    EXPECT_TRUE(live.ShouldAbort());
    EXPECT_EQ(PromptWindows().size(), 1u);
}

TEST(PinPadHandles, TwoPromptsAtOnceAreIndependent)
{
    // Both prompts carry the same title. The second constructor finds its own window because the
    // first is already in its list of earlier ones.
    Prompt first(Form::Modify, true);
    Prompt second(Form::Verify, true);
    ASSERT_TRUE(first.Made());
    ASSERT_TRUE(second.Made());
    EXPECT_NE(first.handle, second.handle);
    EXPECT_NE(first.window, second.window);

    // The first prompt gets five stars, loses them at NextPin and gets two more, so it shows two
    // and not seven. The single star of the second must appear on its own line only.
    first.AddChar(5);
    first.NextPin();
    first.AddChar(2);
    second.AddChar(1);
    EXPECT_EQ(first.Echo(), Stars(2));
    EXPECT_EQ(Describe(first.StepColours()), "GBG");
    EXPECT_EQ(second.Echo(), Stars(1));
    EXPECT_EQ(Describe(second.StepColours()), "B");

    Click(second.Abort());
    ASSERT_TRUE(WaitUntil([&] { return second.ShouldAbort(); }, kWaitMs, "the click to be reported"));
    EXPECT_FALSE(first.ShouldAbort());

    // An outcome on one prompt must not replace the stars on the other, and hiding it must leave
    // the other visible and still counting, from two stars to three.
    second.Accept();
    EXPECT_EQ(first.Echo(), Stars(2));
    HWND secondWindow = second.window;
    second.Hide();
    EXPECT_FALSE(IsWindow(secondWindow));
    EXPECT_TRUE(IsWindowVisible(first.window));
    first.AddChar();
    EXPECT_EQ(first.Echo(), Stars(3));
    EXPECT_FALSE(first.ShouldAbort());
}

// A box that the library shows while a prompt is up: the prompt stays on the
// screen above other windows, is owner of nothing, and works on afterwards.
TEST(PinPadAndBoxes, APromptOutlivesAMessageBoxShownWhileItIsUp)
{
    Prompt prompt(Form::Modify, true);
    ASSERT_TRUE(prompt.Made());
    prompt.AddChar(3);

    // The checks in the second lambda run while the question is on the screen. It is then answered
    // with No, which gives the status compared below.
    const uint32_t status = RunBox([] { return KV(DLG_ShowUnlockTokenDialog)(); }, L"Question", Ending::No,
                                   [&](const ShownBox& box) {
                                       // Windows destroys owned windows together with their owner,
                                       // so a box owned by the prompt would vanish if the prompt
                                       // were hidden.
                                       EXPECT_NE(GetWindow(box.window, GW_OWNER), prompt.window)
                                           << "the box is not owned by the prompt";
                                       EXPECT_TRUE(IsWindowVisible(prompt.window));
                                       EXPECT_EQ(prompt.Echo(), Stars(3)) << "read while the box is up";
                                       Screenshot("pinpad_under_a_question");
                                   });
    EXPECT_EQ(status, 0x80003001u);

    ASSERT_TRUE(IsWindow(prompt.window));
    EXPECT_TRUE(IsWindowVisible(prompt.window));
    EXPECT_TRUE(GetWindowLongW(prompt.window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // A modal box disables its owner while it is up; the prompt must not be left disabled, or
    // Abort could no longer be clicked.
    EXPECT_TRUE(IsEnabled(prompt.window));
    // The list must hold the same window as before, which rules out a prompt that was closed and
    // shown anew.
    EXPECT_EQ(PromptWindows(), std::vector<HWND>{prompt.window});
    prompt.NextPin();
    // Three stars were there before the box. NextPin clears them, so these two stand alone on the
    // line.
    prompt.AddChar(2);
    EXPECT_EQ(prompt.Echo(), Stars(2));
    EXPECT_EQ(Describe(prompt.StepColours()), "GBG");
    Click(prompt.Abort());
    EXPECT_TRUE(WaitUntil([&] { return prompt.ShouldAbort(); }, kWaitMs, "the click to be reported"));
}

// Prompts still up when the service ends go with it; their handles name
// nothing in the next service, which starts clean.
TEST(PinPadLifetime, FinalizeTakesDownThePromptsAndANewServiceStartsClean)
{
    Prompt first(Form::Legal, true);
    Prompt second(Form::Modify, false);
    ASSERT_TRUE(first.Made());
    ASSERT_TRUE(second.Made());
    // The click is reported before the service ends, so that the new prompt can be seen not to
    // inherit it.
    Click(first.Abort());
    ASSERT_TRUE(WaitUntil([&] { return first.ShouldAbort(); }, kWaitMs, "the click to be reported"));

    KV(DLG_Finalize)();
    // Both windows must be gone when the call returns, although neither prompt was hidden by its
    // own handle.
    EXPECT_FALSE(IsWindow(first.window));
    EXPECT_FALSE(IsWindow(second.window));

    // Showing a prompt is enough to start the service again; no separate call is made for it.
    Prompt next(Form::Verify, true);
    ASSERT_TRUE(next.Made());
    // Handles must stay distinct across services too. If a value came back, a caller still holding
    // the old one would steer the new prompt.
    EXPECT_NE(next.handle, first.handle);
    EXPECT_NE(next.handle, second.handle);
    for (const Prompt* old : {&first, &second}) {
        // The first prompt had reported its Abort click, so false here means that the report ended
        // with the service.
        EXPECT_FALSE(old->ShouldAbort());
        old->AddChar(3);
        old->NextPin();
        // The old prompts do not count as hidden, so their destructors send this request once more
        // at the end of the test. Repeating it for a dead handle has to do nothing.
        KV(DLG_PinPadHideDialog)(old->handle);
    }
    // Had an old handle reached the new prompt, NextPin would have turned its only label grey and
    // the hide request would have removed its window.
    EXPECT_EQ(next.Echo(), kResting);
    EXPECT_EQ(Describe(next.StepColours()), "B");
    EXPECT_FALSE(next.ShouldAbort());
    EXPECT_EQ(PromptWindows(), std::vector<HWND>{next.window});
}
