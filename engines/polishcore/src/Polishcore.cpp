/*
 * Turns logo records and extended-setting pairs into receipt-enhancement commands and decodes the
 * device's replies into them. Each operation runs inside Guarded; those that use the device first
 * check m_comm, then build a command, pass it to Execute with a limit of one second and, for
 * reads, take the parser's data apart byte by byte. Function 60 cancels, 61 reads, 62 and 63 set
 * the top and bottom logo, and 64 sets the extended items. GetCommand uses the same builders but
 * hands the bytes to the caller and needs no device. The memory for records, pairs and bytes
 * belongs to the caller.
 */
#include "Polishcore.h"

#include "ReceiptEnhanceCommand.h"
#include "ReceiptEnhanceParser.h"
#include "engine/EngineResult.h"

#include <cstring>

namespace {

const uint32_t kTimeoutMs = 1000;
const uint8_t kSelectorExtended = 0x32;

// Nothing may leave the library as an exception: a failure to allocate is a failed operation.
template <typename F>
int Guarded(F f)
{
    try {
        return f();
    } catch (...) {
        // The kind of exception is lost here: the caller gets the same code whatever was thrown.
        return ENG_E_FAILURE;
    }
}

uint8_t AlignmentChar(uint8_t alignment)
{
    // 0 to 2 become the digits 0x30 to 0x32. Another value, such as the 255 that a read can give,
    // becomes 0xFF and raises no error here.
    return alignment <= 2 ? static_cast<uint8_t>(0x30 + alignment) : 0xFF;
}

uint8_t AlignmentOf(uint8_t c)
{
    // The reverse of AlignmentChar: 0x31 gives 1, and a byte outside 0x30 to 0x32 gives 255.
    return c >= 0x30 && c <= 0x32 ? static_cast<uint8_t>(c - 0x30) : 255;
}

uint8_t ItemCode(uint8_t item)
{
    // The codes are not consecutive, 0x30 for item 1 and then 0x40 to 0x43, so they can't be
    // computed from the item number.
    switch (item) {
    case 1: return 0x30;
    case 2: return 0x40;
    case 3: return 0x41;
    case 4: return 0x42;
    case 5: return 0x43;
    default: return 0xFF;
    }
}

uint8_t OnOffChar(uint8_t value)
{
    return value <= 1 ? static_cast<uint8_t>(0x30 + value) : 0xFF;
}

uint8_t OnOffOf(uint8_t c)
{
    return c == 0x30 ? 0 : c == 0x31 ? 1 : 255;
}

// The decimal number written from `begin` on, up to the first byte that is not a digit.
uint8_t DecimalAt(const ByteSeq& data, size_t begin)
{
    unsigned value = 0;
    for (size_t i = begin; i < data.size() && data[i] >= '0' && data[i] <= '9'; ++i) {
        value = value * 10 + (data[i] - '0');
        // Holding the value at 0xFFFF keeps a long run of digits from overflowing: the next step
        // gives at most 655359. Without a digit at the start the result is 0.
        if (value > 0xFFFF)
            value = 0xFFFF;
    }
    return static_cast<uint8_t>(value);
}

// Set top logo (62) or bottom logo (63): key codes, alignment, and for the top logo the count.
int BuildSetLogo(const LogoRecord& record, uint8_t function, CReceiptEnhanceCommand* command)
{
    ByteSeq data = {record.keyCode1, record.keyCode2, AlignmentChar(record.alignment)};
    // Only the top-logo command carries a count. Key codes 0x41 and 0x42 with alignment 1 and
    // count 2 give 41 42 31 02; for the bottom logo the last byte is missing and record.count is
    // ignored.
    if (function == 62)
        data.push_back(record.count);
    return command->Build(function, 0xFF, &data);
}

int BuildSetExtended(const LogoExtendedPair* pairs, uint32_t count, CReceiptEnhanceCommand* command)
{
    ByteSeq data;
    data.reserve(static_cast<size_t>(count) * 2);
    for (uint32_t i = 0; i < count; ++i) {
        // Two bytes per pair, in the caller's order: item 2 switched on becomes 0x40 0x31.
        data.push_back(ItemCode(pairs[i].item));
        data.push_back(OnOffChar(pairs[i].value));
    }
    return command->Build(64, 0xFF, &data);
}

}  // namespace

CPolishcore::CPolishcore(IVQCommEx* comm) : CEngineBase(comm) {}

CPolishcore::~CPolishcore() {}

int CPolishcore::RegisterCallback(ENGINE_CALLBACK callback, void* context)
{
    return CEngineBase::RegisterCallback(callback, context);
}

int CPolishcore::UnregisterCallback()
{
    return CEngineBase::UnregisterCallback();
}

int CPolishcore::CancelLogo(int kind)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        CReceiptEnhanceCommand command;
        // The range of kind isn't checked here; SelectorOf and Build decide about it, and a build
        // error is returned before anything is sent.
        const int built = command.Build(60, CReceiptEnhanceCommand::SelectorOf(kind), nullptr);
        if (built != ENG_OK)
            return built;
        // Without a parser there is no reply to decode, so the result of Execute is the whole
        // answer.
        return Execute(&command, nullptr, kTimeoutMs);
    });
}

int CPolishcore::GetLogo(LogoRecord* record)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        if (!record)
            return ENG_E_ARGUMENT;
        // The kind must be read before the memset, which clears it along with the rest. From then
        // on a failure leaves no old values in the record.
        const uint8_t selector = CReceiptEnhanceCommand::SelectorOf(record->kind);
        std::memset(record, 0, sizeof *record);

        CReceiptEnhanceCommand command;
        const int built = command.Build(61, selector, nullptr);
        if (built != ENG_OK)
            return built;
        CReceiptEnhanceParser parser(61);
        const int result = Execute(&command, &parser, kTimeoutMs);
        if (result != ENG_OK)
            return result;

        ByteSeq data;
        parser.GetData(&data);
        // The second byte tells the top logo (0x30) from the bottom one; at least these two bytes
        // must be there before they are looked at.
        if (data.size() < 2 || data[0] != 0x32 || (data[1] != 0x30 && data[1] != 0x31))
            return ENG_E_MISMATCH;
        if (data.size() <= 2) {
            record->alignment = 255;  // no logo set
            return ENG_OK;
        }
        // Six bytes are the least that hold both key codes and the alignment at data[5].
        if (data[2] != 0x32 || data.size() < 6)
            return ENG_E_MISMATCH;
        record->keyCode1 = data[3];
        record->keyCode2 = data[4];
        record->alignment = AlignmentOf(data[5]);
        // The count follows as decimal digits from data[6] on, for the top logo only. The data 32
        // 30 32 41 42 31 33 gives key codes 0x41 and 0x42, alignment 1 and count 3.
        record->count = data[1] == 0x30 ? DecimalAt(data, 6) : 0;
        return ENG_OK;
    });
}

int CPolishcore::SetLogo(const LogoRecord* record)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        // The kind has to be checked here because the choice below would take every value other
        // than 1 for the bottom logo.
        if (!record || (record->kind != 1 && record->kind != 2))
            return ENG_E_ARGUMENT;
        CReceiptEnhanceCommand command;
        const int built = BuildSetLogo(*record, record->kind == 1 ? 62 : 63, &command);
        if (built != ENG_OK)
            return built;
        return Execute(&command, nullptr, kTimeoutMs);
    });
}

int CPolishcore::GetLogoExtended(LogoExtendedPair* pairs, uint32_t count)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        if (!pairs || count == 0)
            return ENG_E_ARGUMENT;
        // Clears the caller's whole array, so pairs after the fifth stay zero and a failed
        // exchange leaves no old values.
        std::memset(pairs, 0, static_cast<size_t>(count) * sizeof *pairs);

        CReceiptEnhanceCommand command;
        command.Build(61, kSelectorExtended, nullptr);
        CReceiptEnhanceParser parser(61);
        const int result = Execute(&command, &parser, kTimeoutMs);
        if (result != ENG_OK)
            return result;

        ByteSeq data;
        parser.GetData(&data);
        if (data.size() < 3 || data[0] != 0x32 || data[1] != 0x32 || data[2] != 0x32)
            return ENG_E_MISMATCH;
        // The loop below writes five pairs, so a shorter array must not reach it; it stays zeroed
        // and the call succeeds.
        if (count < 5)
            return ENG_OK;
        // Three leading bytes and one for each of the five items make 8.
        if (data.size() < 8)
            return ENG_E_MISMATCH;
        for (uint8_t i = 0; i < 5; ++i) {
            pairs[i].item = static_cast<uint8_t>(i + 1);
            // The reply names no items; their order gives the number. A 0x31 at data[5] makes
            // pairs[2] item 3 with value 1.
            pairs[i].value = OnOffOf(data[3 + i]);
        }
        return ENG_OK;
    });
}

int CPolishcore::SetLogoExtended(const LogoExtendedPair* pairs, uint32_t count)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        if (!pairs || count == 0)
            return ENG_E_ARGUMENT;
        CReceiptEnhanceCommand command;
        const int built = BuildSetExtended(pairs, count, &command);
        if (built != ENG_OK)
            return built;
        return Execute(&command, nullptr, kTimeoutMs);
    });
}

int CPolishcore::GetCommand(uint8_t type, const void* data, uint32_t count, uint8_t* out,
                            uint32_t* inoutSize)
{
    return Guarded([&]() -> int {
        if (!inoutSize)
            return ENG_E_ARGUMENT;
        CReceiptEnhanceCommand command;
        int built;
        // The type decides what data points to: one byte with the kind for 1, a LogoRecord for 3
        // and an array of count pairs for 5. Types 2 and 4 ignore it, so null is accepted there.
        switch (type) {
        case 1:
            if (!data)
                return ENG_E_ARGUMENT;
            built = command.Build(60, CReceiptEnhanceCommand::SelectorOf(*static_cast<const uint8_t*>(data)),
                                  nullptr);
            break;
        case 2:
        case 4:
            built = command.Build(61, 0xFF, nullptr);
            break;
        case 3: {
            if (!data)
                return ENG_E_ARGUMENT;
            const LogoRecord* record = static_cast<const LogoRecord*>(data);
            // Unlike SetLogo, a kind other than 1 or 2 isn't refused but builds the top-logo
            // command.
            built = BuildSetLogo(*record, record->kind == 2 ? 63 : 62, &command);
            break;
        }
        case 5:
            if (!data)
                return ENG_E_ARGUMENT;
            built = BuildSetExtended(static_cast<const LogoExtendedPair*>(data), count, &command);
            break;
        default:
            return ENG_E_NOT_SUPPORTED;
        }
        if (built != ENG_OK)
            return built;

        ByteSeq bytes;
        const int got = command.GetBytes(&bytes);
        if (got != ENG_OK)
            return got;
        const uint32_t n = static_cast<uint32_t>(bytes.size());
        // When out is null or too small nothing is copied, yet the call succeeds and reports the
        // size needed. With 9 bytes to give and a size of 4, out stays untouched and *inoutSize
        // becomes 9, so the caller must compare the sizes before using out.
        if (out && *inoutSize >= n)
            std::memcpy(out, bytes.data(), n);
        *inoutSize = n;
        return ENG_OK;
    });
}
