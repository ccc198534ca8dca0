// Dipcore's engine object: each slot forwards to its sub-object.
#include "Dipcore.h"

#include "engine/EngineResult.h"

CDipcore::CDipcore(IVQCommEx* comm)
    : CEngineBase(comm), m_modeChange(nullptr), m_memorySwitch(nullptr)
{
    // Both sub-objects get this one object as their exchange; the base classes are already
    // constructed here, so the converted pointer is usable.
    IEngineComm* exchange = this;
    m_modeChange = new CModeChange(exchange);
    m_memorySwitch = new CMemorySwitch(exchange);
}

CDipcore::~CDipcore()
{
    // Deleted in the body, before the base destructors run, so the exchange pointer both were
    // given is still valid while they go.
    delete m_memorySwitch;
    delete m_modeChange;
}

int CDipcore::RegisterCallback(ENGINE_CALLBACK callback, void* context)
{
    // The qualified name is needed: an unqualified call would pick this override again and recurse
    // without end.
    return CEngineBase::RegisterCallback(callback, context);
}

int CDipcore::UnregisterCallback()
{
    return CEngineBase::UnregisterCallback();
}

int CDipcore::ModeIn()
{
    return m_modeChange ? m_modeChange->ModeIn() : ENG_E_NO_OBJECT;
}

int CDipcore::ModeOut()
{
    return m_modeChange ? m_modeChange->ModeOut() : ENG_E_NO_OBJECT;
}

int CDipcore::Set(const MemorySwitchRecord* records, uint32_t count)
{
    return m_memorySwitch ? m_memorySwitch->Set(records, count) : ENG_E_NO_OBJECT;
}

int CDipcore::Get(uint8_t number, uint8_t bits[8])
{
    if (!m_memorySwitch)
        return ENG_E_NO_OBJECT;
    // Tested after the object, so a null bits without a memory-switch object yields
    // ENG_E_NO_OBJECT.
    if (!bits)
        return ENG_E_ARGUMENT;
    return m_memorySwitch->Get(number, bits);
}

int CDipcore::GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize)
{
    return m_memorySwitch ? m_memorySwitch->GetCommand(type, data, count, out, inoutSize) : ENG_E_NO_OBJECT;
}
