/*
 * Forwards each event operation to a Win32 wrapper; a wait succeeds only when WaitForAny returns 0
 * and sets the index.
 */
#include "Event.h"
#include "Win32Wrappers.h"

CEvent::CEvent()
{
    EventCreate(&m_handle);
}

CEvent::~CEvent()
{
    if (!m_notOwned && m_handle)
        EventClose(m_handle);
}

void CEvent::Set()
{
    EventSet(m_handle);
}

void CEvent::Reset()
{
    EventReset(m_handle);
}

bool CEvent::Wait(uint32_t ms)
{
    int32_t index = -1;
    return WaitForAny(&m_handle, 1, ms, &index) == 0 && index != -1;
}
