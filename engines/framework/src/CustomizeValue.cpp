// Customize values, SP values and the print start position.
#include "engine/CustomizeValue.h"

#include "engine/CustomizeValueCommand.h"
#include "engine/CustomizeValueParser.h"
#include "engine/EngineResult.h"
#include "engine/ModelSpecificParser.h"

namespace {

// Builds a customize-value command for one setting number. The number travels as the first
// data byte, so that setting 255 is sent like any other rather than read as "no parameter".
int BuildForNumber(CCustomizeValueCommand& command, uint8_t function, uint8_t number, const ByteSeq& value)
{
    // These two functions ignore the parameter, so the number is not sent. For setting, the first
    // value byte is the position, and an empty value is refused by the command.
    if (function == USF_SET_PRINT_START || function == USF_GET_PRINT_START)
        return command.Build(function, number, &value);
    // Setting 5 with value bytes 2C 01 gives the data 05 2C 01; without a value only the number is
    // sent.
    ByteSeq data;
    data.reserve(1 + value.size());
    data.push_back(number);
    for (uint8_t b : value)
        data.push_back(b);
    return command.Build(function, kNoParameter, &data);
}

// The value text of a reply: decimal digits, at most 65535.
bool ParseValue(const ByteSeq& text, uint16_t* value)
{
    // Without this check an empty text would pass as the value 0.
    if (text.empty())
        return false;
    uint32_t v = 0;
    for (uint8_t c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Checking after each digit keeps v far below 32-bit overflow however long the text is:
        // "65535" passes, while "65536" fails at its last digit.
        if (v > 0xFFFF)
            return false;
    }
    *value = static_cast<uint16_t>(v);
    return true;
}

}  // namespace

int CCustomizeValue::Set(uint8_t function, const CustomizeValueEntry* entries, uint32_t count)
{
    if (!entries || count == 0)
        return ENG_E_ARGUMENT;
    // The frame's 16-bit count also covers the function byte. The limit is 21844 entries: 65532
    // data bytes plus 1 fit, while 21845 entries would need a count of 65536.
    if (count > 0xFFFEu / 3)
        return ENG_E_ARGUMENT;  // more than one frame can carry
    if (!m_comm)
        return ENG_E_ARGUMENT;  // no exchange to work through

    // Each entry takes three bytes: number, low byte, high byte. Number 5 with value 300 (0x012C)
    // becomes 05 2C 01.
    ByteSeq data;
    data.reserve(count * 3);
    for (uint32_t i = 0; i < count; ++i) {
        data.push_back(entries[i].number);
        data.push_back(static_cast<uint8_t>(entries[i].value & 0xFF));
        data.push_back(static_cast<uint8_t>(entries[i].value >> 8));
    }
    CCustomizeValueCommand command;
    const int built = command.Build(function, kNoParameter, &data);
    if (built != ENG_OK)
        return built;
    // With no parser nothing is read back, so success means the bytes were sent, not that the
    // device took the values.
    return m_comm->Execute(&command, nullptr, kTimeoutMs);
}

int CCustomizeValue::Get(uint8_t function, uint8_t number, uint16_t* value)
{
    if (!value)
        return ENG_E_ARGUMENT;
    if (!m_comm)
        return ENG_E_ARGUMENT;  // no exchange to work through
    CCustomizeValueCommand command;
    const int built = BuildForNumber(command, function, number, ByteSeq());
    if (built != ENG_OK)
        return built;
    // The parser is given the number too, so a reply naming another setting is a mismatch.
    CCustomizeValueParser parser(function, number);
    const int result = m_comm->Execute(&command, &parser, kTimeoutMs);
    if (result != ENG_OK)
        return result;

    // GetData's result needs no check: a reply with an empty value leaves text empty, which
    // ParseValue refuses. The caller's value is written only on full success.
    ByteSeq text;
    parser.GetData(&text);
    uint16_t v = 0;
    if (!ParseValue(text, &v))
        return ENG_E_MISMATCH;
    *value = v;
    return ENG_OK;
}

int CCustomizeValue::IsSupport(uint8_t function, uint8_t number)
{
    if (!m_comm)
        return ENG_E_ARGUMENT;  // no exchange to work through
    CCustomizeValueCommand command;
    const int built = BuildForNumber(command, function, number, ByteSeq());
    if (built != ENG_OK)
        return built;
    // The probe needs the parser as well as the command, because support is judged by whether the
    // parser ends up holding data.
    CCustomizeValueParser parser(function, number);
    return m_comm->IsSupport(&command, &parser);
}

int CCustomizeValue::GetCommandBytes(uint8_t function, uint8_t number, int16_t value, ByteSeq* out)
{
    if (!out)
        return ENG_E_ARGUMENT;
    out->clear();
    ByteSeq valueBytes;
    // -1 stands for "no value", so 65535, which has the same 16 bits, cannot be passed here. Other
    // negative values go out as their unsigned pattern: -2 becomes FE FF.
    if (value != -1) {
        const uint16_t v = static_cast<uint16_t>(value);
        valueBytes = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
    }
    CCustomizeValueCommand command;
    const int built = BuildForNumber(command, function, number, valueBytes);
    if (built != ENG_OK)
        return built;
    command.GetBytes(out);
    return ENG_OK;
}

int CCustomizeValue::GetPrintStartPosition(int* position)
{
    // A null pointer is the only error reported. Any later failure still returns ENG_OK and leaves
    // -1, which no position byte (0 to 255) can equal.
    if (!position)
        return ENG_E_ARGUMENT;
    *position = -1;
    if (!m_comm)
        return ENG_OK;
    CCustomizeValueCommand command;
    if (command.Build(USF_GET_PRINT_START, kNoParameter, nullptr) != ENG_OK)
        return ENG_OK;
    CModelSpecificParser parser;
    if (m_comm->Execute(&command, &parser, kTimeoutMs) == ENG_OK) {
        ByteSeq data;
        // ENG_OK from GetData guarantees at least one byte, so data[0] exists.
        if (parser.GetData(&data) == ENG_OK)
            *position = data[0];
    }
    return ENG_OK;
}
