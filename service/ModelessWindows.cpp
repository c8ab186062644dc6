#include "ModelessWindows.h"

void TakeDownModelessWindows()
{
    TakeDownPinPadPrompts();
    TakeDownKeyGenNotice();
    TakeDownBioNotice();
}
