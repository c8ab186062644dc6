// Placeholder until this launcher is built: it takes no request, so the
// export's reply keeps its "not confirmed" preset.
#include "Launchers.h"

bool HandleEnrolmentHint(CMessage*)
{
    return false;
}
