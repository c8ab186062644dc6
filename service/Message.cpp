#include "Message.h"

CMessage::CMessage(uint32_t id, uint64_t param, void* reply)
    : m_id(id), m_param(param), m_reply(reply), m_done(new CEvent)
{
}

CMessage::~CMessage()
{
    delete m_done;
}

void CMessage::Complete(bool delivered, bool accepted)
{
    m_delivered = delivered;
    m_accepted = delivered && accepted;
    m_done->Set();
}

void CMessage::WaitForCompletion()
{
    m_done->Wait(INFINITE);
    m_done->Reset();
}
