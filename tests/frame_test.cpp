// The frame through the exported interface: loading, the function table,
// translation and locale queries, the request loop and shut-down.
#include "Async.h"
#include "Library.h"
#include "Ui.h"

using namespace kvtest;

TEST(Translation, UnknownTextComesBackUnchanged)
{
    char buffer[64] = {};
    uint64_t size = sizeof buffer;
    EXPECT_EQ(KV(DLG_GetTranslationUTF8)("No such text", buffer, &size), 0u);
    EXPECT_STREQ(buffer, "No such text");
    EXPECT_EQ(size, 13u);
}
