// Memory switches: eight characters per switch, bit 8 first.
#include "MemorySwitch.h"

#include "MemorySwitchCommand.h"
#include "MemorySwitchParser.h"
#include "engine/EngineResult.h"

#include <cstring>

namespace {

// The most records one frame can carry (9 bytes each, the count has 16 bits).
const uint32_t kMaxRecords = 0xFFFEu / 9;

int BuildSet(CMemorySwitchCommand& command, const MemorySwitchRecord* records, uint32_t count)
{
    const ByteSeq data = CMemorySwitch::SwitchData(records, count);
    return command.Build(USF_SET_MEMORY_SWITCH, kNoParameter, &data);
}

// The switch number travels as a data byte, so switch 255 is sent like any other.
int BuildGet(CMemorySwitchCommand& command, uint8_t number)
{
    const ByteSeq data(1, number);
    return command.Build(USF_GET_MEMORY_SWITCH, kNoParameter, &data);
}

}  // namespace

ByteSeq CMemorySwitch::SwitchData(const MemorySwitchRecord* records, uint32_t count)
{
    ByteSeq data;
    data.reserve(static_cast<size_t>(count) * 9);
    for (uint32_t r = 0; r < count; ++r) {
        data.push_back(records[r].number);
        // A value other than 0 or 1 travels as it is: '2' asks the device to keep the bit.
        for (int bit = 7; bit >= 0; --bit)
            data.push_back(static_cast<uint8_t>('0' + records[r].bits[bit]));
    }
    return data;
}

int CMemorySwitch::Set(const MemorySwitchRecord* records, uint32_t count)
{
    if (!records || count == 0 || count > kMaxRecords)
        return ENG_E_ARGUMENT;
    if (!m_comm)
        return ENG_E_ARGUMENT;  // no exchange to work through
    CMemorySwitchCommand command;
    const int built = BuildSet(command, records, count);
    if (built != ENG_OK)
        return built;
    return m_comm->Execute(&command, nullptr, kTimeoutMs);
}

int CMemorySwitch::Get(uint8_t number, uint8_t bits[8])
{
    if (!bits || !m_comm)
        return ENG_E_ARGUMENT;
    CMemorySwitchCommand command;
    const int built = BuildGet(command, number);
    if (built != ENG_OK)
        return built;
    CMemorySwitchParser parser(USF_GET_MEMORY_SWITCH, number);
    const int result = m_comm->Execute(&command, &parser, kTimeoutMs);
    if (result != ENG_OK)
        return result;

    // Eight characters '0' or '1', bit 8 first; anything else is not a switch report.
    ByteSeq text;
    parser.GetData(&text);
    if (text.size() < 8)
        return ENG_E_MISMATCH;
    for (size_t i = 0; i < 8; ++i)
        if (text[i] != '0' && text[i] != '1')
            return ENG_E_MISMATCH;
    for (size_t i = 0; i < 8; ++i)
        bits[7 - i] = static_cast<uint8_t>(text[i] - '0');
    return ENG_OK;
}

int CMemorySwitch::GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize)
{
    if (!data || count == 0 || !out || !inoutSize)
        return ENG_E_ARGUMENT;

    CMemorySwitchCommand command;
    int built;
    if (type == USF_SET_MEMORY_SWITCH) {
        if (count > kMaxRecords)
            return ENG_E_ARGUMENT;
        built = BuildSet(command, reinterpret_cast<const MemorySwitchRecord*>(data), count);
    } else if (type == USF_GET_MEMORY_SWITCH) {
        built = BuildGet(command, data[0]);
    } else {
        return ENG_E_NO_DATA;
    }
    if (built != ENG_OK)
        return built;

    ByteSeq bytes;
    command.GetBytes(&bytes);
    const uint32_t needed = static_cast<uint32_t>(bytes.size());
    const uint32_t offered = *inoutSize;
    *inoutSize = needed;
    if (offered < needed)
        return ENG_E_BUFFER_SMALL;
    std::memcpy(out, bytes.data(), needed);
    return ENG_OK;
}
