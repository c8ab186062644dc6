// Placeholder until this launcher is built: it takes no request, so the
// export's reply keeps its "not confirmed" preset.
#include "Launchers.h"
#include "ModelessWindows.h"

bool HandleBioNotice(CMessage*)
{
    return false;
}

// Nothing of this kind is ever shown yet.
void TakeDownBioNotice()
{
}
