// Tailorcore's engine object: each slot forwards to its sub-object.
#include "Tailorcore.h"

#include "engine/EngineResult.h"
#include "engine/UserSetupCommand.h"

#include <cstring>

// Both sub-objects receive this object as their exchange, so their traffic runs through its base
// part. The bases are complete before this body runs, which makes the pointer usable here.
CTailorcore::CTailorcore(IVQCommEx* comm)
    : CEngineBase(comm), m_modeChange(nullptr), m_customizeValue(nullptr)
{
    IEngineComm* exchange = this;
    m_modeChange = new CModeChange(exchange);
    m_customizeValue = new CCustomizeValue(exchange);
}

CTailorcore::~CTailorcore()
{
    // The sub-objects go first, while the base part they were given as exchange still exists.
    delete m_customizeValue;
    delete m_modeChange;
}

int CTailorcore::RegisterCallback(ENGINE_CALLBACK callback, void* context)
{
    // The qualified name is needed: a plain RegisterCallback would call this override again
    // without end.
    return CEngineBase::RegisterCallback(callback, context);
}

int CTailorcore::UnregisterCallback()
{
    return CEngineBase::UnregisterCallback();
}

int CTailorcore::ModeIn()
{
    return m_modeChange ? m_modeChange->ModeIn() : ENG_E_NO_OBJECT;
}

int CTailorcore::ModeOut()
{
    return m_modeChange ? m_modeChange->ModeOut() : ENG_E_NO_OBJECT;
}

int CTailorcore::Set(const CustomizeValueEntry* entries, uint32_t count)
{
    return m_customizeValue ? m_customizeValue->Set(USF_SET_CUSTOMIZE, entries, count) : ENG_E_NO_OBJECT;
}

int CTailorcore::SetSP(const CustomizeValueEntry* entries, uint32_t count)
{
    return m_customizeValue ? m_customizeValue->Set(USF_SET_SP, entries, count) : ENG_E_NO_OBJECT;
}

// Shared by Get and GetSP, which differ only in the function code. A missing sub-object is
// reported before a null value.
int CTailorcore::GetValue(uint8_t function, uint8_t number, uint16_t* value)
{
    if (!m_customizeValue)
        return ENG_E_NO_OBJECT;
    if (!value)
        return ENG_E_ARGUMENT;
    return m_customizeValue->Get(function, number, value);
}

int CTailorcore::Get(uint8_t number, uint16_t* value)
{
    return GetValue(USF_GET_CUSTOMIZE, number, value);
}

int CTailorcore::GetSP(uint8_t number, uint16_t* value)
{
    return GetValue(USF_GET_SP, number, value);
}

int CTailorcore::GetPrintStartPosition(int* position)
{
    if (!position)
        return ENG_E_ARGUMENT;
    // Sets -1 as well as returning the error, so a caller that looks only at the position can tell
    // the failure.
    if (!m_customizeValue) {
        *position = -1;
        return ENG_E_NO_OBJECT;
    }
    return m_customizeValue->GetPrintStartPosition(position);
}

int CTailorcore::IsSupport(uint8_t number)
{
    return m_customizeValue ? m_customizeValue->IsSupport(USF_GET_CUSTOMIZE, number) : ENG_E_NO_OBJECT;
}

int CTailorcore::IsSupportSP(uint8_t number)
{
    return m_customizeValue ? m_customizeValue->IsSupport(USF_GET_SP, number) : ENG_E_NO_OBJECT;
}

// Two-step protocol: ask with size 0 and a null buffer, then call again with the size received. A
// failed build returns before *inoutSize is touched.
int CTailorcore::GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize)
{
    if (!inoutSize)
        return ENG_E_ARGUMENT;

    ByteSeq bytes;
    int built;
    if (type == 1 || type == 2) {
        if (!m_modeChange)
            return ENG_E_NO_OBJECT;
        built = m_modeChange->GetModeCommand(type, &bytes);
    } else {
        if (!m_customizeValue)
            return ENG_E_NO_OBJECT;
        built = m_customizeValue->GetCommandBytes(type, number, value, &bytes);
    }
    if (built != ENG_OK)
        return built;

    const uint32_t needed = static_cast<uint32_t>(bytes.size());
    // The caller's size must be saved before the needed one replaces it.
    const uint32_t offered = *inoutSize;
    *inoutSize = needed;
    // Tested before the null buffer, so a size query needs no buffer. For the 8-byte "IN" command,
    // size 7 gives ENG_E_BUFFER_SMALL, and size 8 with a null buffer gives ENG_E_ARGUMENT.
    if (offered < needed)
        return ENG_E_BUFFER_SMALL;
    if (!out)
        return ENG_E_ARGUMENT;
    std::memcpy(out, bytes.data(), needed);
    return ENG_OK;
}
