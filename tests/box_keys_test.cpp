// Every way a user ends a question or an error box, keys included, and what
// the export then returns.
#include "Library.h"
#include "MessageBoxDriver.h"

using namespace kvtest;

TEST(BoxEndings, QuestionsAndErrorsGiveTheirAnswers)
{
    struct Case {
        Ending ending;
        uint32_t question; // what DLG_AskChangeTransportPIN returns
    };
    const Case cases[] = {
        {Ending::Yes, 0},           {Ending::Enter, 0},           {Ending::No, 0x80003001u},
        {Ending::Escape, 0x80003001u}, {Ending::CloseBox, 0x80003001u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.ending));
        EXPECT_EQ(RunBox([] { return KV(DLG_AskChangeTransportPIN)(); }, L"Question", c.ending), c.question);
    }
    // An error asks nothing: however it ends, the export reports it shown.
    for (Ending ending : {Ending::Ok, Ending::Enter, Ending::Escape, Ending::CloseBox}) {
        SCOPED_TRACE(Name(ending));
        EXPECT_EQ(RunBox([] { return KV(DLG_ShowPUKIsLocked)(); }, L"Error", ending), 0x80003001u);
        EXPECT_EQ(RunBox([] { return KV(DLG_ShowLockedDialog)("t"); }, L"Token locked", ending), 0u);
    }
}

