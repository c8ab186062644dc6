// A developer's self-test: two PIN-pad prompts counting stars up and down, then
// a PIN request for a fake token.
#define KVDLG1_BUILDING
#include "kvdlg1.h"

#include "DialogService.h"
#include "MessageIds.h"
#include "SecureMemory.h"

namespace {

void Send(uint32_t id, uint64_t param, void* reply)
{
    CMessage message(id, param, reply);
    SendRequest(&message);
}

} // namespace

void TestApp(void)
{
    GetDialogService();

    PinPadHandle first = nullptr;
    Send(kMsgPinPadModify, 1, &first);
    Sleep(500);
    PinPadHandle second = nullptr;
    Send(kMsgPinPadModify, 1, &second);
    for (int round = 0; second && round < 2; ++round) {
        for (int i = 0; i < 15; ++i) {
            Send(kMsgPinPadAddChar, reinterpret_cast<uint64_t>(second), nullptr);
            Sleep(300);
        }
        for (int i = 0; i < 15; ++i) {
            Send(kMsgPinPadDelChar, reinterpret_cast<uint64_t>(second), nullptr);
            Sleep(300);
        }
    }
    // Both prompts go: the first one is not left on the screen.
    for (PinPadHandle prompt : {second, first})
        if (prompt)
            Send(kMsgPinPadHide, reinterpret_cast<uint64_t>(prompt), nullptr);

    const PinDialogArgs args = {"fake token", 4, 8, 1, 0, 1};
    uint8_t* data = new uint8_t[9];
    PinBuffer pin = {data, 9};
    PinReply reply = {&pin, kResultCancel};
    Send(kMsgPinEntry, reinterpret_cast<uint64_t>(&args), &reply);
    SecureWipe(data, 9);
    delete[] data;
}
