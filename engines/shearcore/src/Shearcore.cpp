/*
 * Turns calls on the engine object into device commands and, for the function 32 query and the
 * check read, turns the reply into a result. An operation that needs the device first checks
 * m_comm, then hands its bytes to Execute or Send. ReadCheck clears the result, sends a set-up
 * sequence and follows one of two paths chosen by m_readMode, so SetReadMode has to come before
 * the read it is meant for. Both paths copy their text through CopyMicr.
 */
#include "Shearcore.h"

#include "CheckPaperCommand.h"
#include "CheckPaperParser.h"
#include "CutPaperCtrlCommand.h"
#include "CutPaperCtrlParser.h"
#include "engine/EngineResult.h"

#include <cstring>

namespace {

const uint32_t kCutPaperTimeoutMs = 5000;
const uint32_t kCheckPaperCTimeoutMs = 500;
const size_t kMicrMax = sizeof(CheckReadResult::micr);

// Nothing may leave the library as an exception: a failure to allocate is a failed operation.
template <typename F>
int Guarded(F f)
{
    try {
        return f();
    } catch (...) {
        return ENG_E_FAILURE;
    }
}

// Copies text[begin, end) into the result's text field when it fits; a longer text
// leaves the field zero.
void CopyMicr(const ByteSeq& data, size_t begin, CheckReadResult* out)
{
    // The start can lie past the end when the separator is the last byte; the test also keeps the
    // unsigned subtraction below from wrapping.
    if (begin >= data.size())
        return;
    const size_t length = data.size() - begin;
    // A text that fills the field exactly is copied with no NUL after it, so readers must limit
    // their scan to the field size.
    if (length > kMicrMax)
        return;
    std::memcpy(out->micr, data.data() + begin, length);
}

}  // namespace

CShearcore::CShearcore(IVQCommEx* comm) : CEngineBase(comm), m_readMode(0) {}

CShearcore::~CShearcore() {}

int CShearcore::RegisterCallback(ENGINE_CALLBACK callback, void* context)
{
    // The qualified name reaches the base implementation; an unqualified call would come back to
    // this override without end.
    return CEngineBase::RegisterCallback(callback, context);
}

int CShearcore::UnregisterCallback()
{
    return CEngineBase::UnregisterCallback();
}

int CShearcore::SendCutPaperFunction(uint8_t function, uint8_t value)
{
    if (!m_comm)
        return ENG_E_NO_OBJECT;
    // The value travels as data, so that 0xFF is sent too and the frame stays whole.
    const ByteSeq data = {value};
    CCutPaperCtrlCommand command;
    // SelectSheet(4) arrives here as function 80 and value 4 and gives 1D 28 47 02 00 50 04.
    command.Build(function, 0xFF, &data);
    return Execute(&command, nullptr, kCutPaperTimeoutMs);
}

int CShearcore::GetFn32Value(uint8_t* value)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        // Once both checks pass, the caller's value becomes 0xFF, and it keeps that if the command
        // or its reply fails.
        if (!value)
            return ENG_E_ARGUMENT;
        *value = 0xFF;
        CCutPaperCtrlCommand command;
        command.Build(32, 0x30, nullptr);
        CCutPaperCtrlParser parser(32);
        const int result = Execute(&command, &parser, kCutPaperTimeoutMs);
        if (result != ENG_OK)
            return result;
        ByteSeq data;
        // Only the first data byte is returned: a reply 37 3A 31 32 00 yields 0x31.
        if (parser.GetData(&data) != ENG_OK || data.empty())
            return ENG_E_NO_DATA;
        *value = data[0];
        return ENG_OK;
    });
}

int CShearcore::SetFn48Value(uint8_t value)
{
    return Guarded([&] { return SendCutPaperFunction(48, value); });
}

int CShearcore::ReadCheck(uint8_t mode, CheckReadResult* out)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        if (!out)
            return ENG_E_ARGUMENT;
        // Cleared before anything is sent, so a failed read leaves zeros, and CopyMicr can refuse
        // a text simply by returning.
        std::memset(out, 0, sizeof *out);

        // Reader set-up (FS ( f); its result does not decide the read.
        static const ByteSeq setup = {0x1C, 0x28, 0x66, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
        Send(setup, kCutPaperTimeoutMs);

        return m_readMode != 0 ? ReadCheckFsA(mode, out) : ReadCheckGsG(mode, out);
    });
}

int CShearcore::ReadCheckFsA(uint8_t mode, CheckReadResult* out)
{
    const ByteSeq arg = {mode};
    CCheckPaperCommand command;
    // Gives 1C 61 30 and the mode byte; this command ignores the 0xFF parameter.
    command.Build(1, 0xFF, &arg);
    CCheckPaperParser parser(1);
    const int result = Execute(&command, &parser, kCutPaperTimeoutMs);
    if (result != ENG_OK)
        return result;
    ByteSeq data;
    if (parser.GetData(&data) != ENG_OK || data.empty())
        return ENG_E_NO_DATA;

    const uint8_t status = data[0];
    out->status = status;
    size_t begin = 1;
    // For data 08 61 62 1F 30 4D the separator is at index 3, so the text begins at index 5 with
    // 4D. With no separator, begin stays at the end and nothing is copied.
    if (status & 0x08) {
        // The text follows the separator and one more byte.
        begin = data.size();
        for (size_t i = 0; i < data.size(); ++i) {
            if (data[i] == 0x1F) {
                begin = i + 2;
                break;
            }
        }
    }
    // Bit 0x20 in the status holds the text back: the field stays zero, yet the read still
    // succeeds.
    if (!(status & 0x20))
        CopyMicr(data, begin, out);
    return ENG_OK;
}

int CShearcore::ReadCheckGsG(uint8_t mode, CheckReadResult* out)
{
    // The mode is the third data byte; mode 2 gives the frame 1D 28 47 04 00 3C 01 00 02.
    const ByteSeq arg = {0x01, 0x00, mode};
    CCutPaperCtrlCommand command;
    command.Build(60, 0xFF, &arg);
    CCutPaperCtrlParser parser(60);
    const int result = Execute(&command, &parser, kCutPaperTimeoutMs);
    if (result != ENG_OK)
        return result;
    ByteSeq data;
    if (parser.GetData(&data) != ENG_OK || data.empty())
        return ENG_E_NO_DATA;
    out->status = data[0];
    // Byte 0 is the status and the text starts at index 4, so a reply of four data bytes or fewer
    // gives a status with an empty text.
    if (data.size() > 4)
        CopyMicr(data, 4, out);
    return ENG_OK;
}

int CShearcore::Reserved(uint32_t arg)
{
    if (!m_comm)
        return ENG_E_NO_OBJECT;
    return ENG_E_FAILURE;
}

int CShearcore::SendCheckPaperC()
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        CCheckPaperCommand command;
        command.Build(5, 0xFF, nullptr);
        return Execute(&command, nullptr, kCheckPaperCTimeoutMs);
    });
}

int CShearcore::SelectSheet(uint8_t sheet)
{
    return Guarded([&] { return SendCutPaperFunction(80, sheet); });
}

int CShearcore::SendFn81()
{
    return Guarded([&] { return SendCutPaperFunction(81, 0x30); });
}

int CShearcore::SendFn82()
{
    return Guarded([&] { return SendCutPaperFunction(82, 0x30); });
}

int CShearcore::SendFn83()
{
    return Guarded([&] { return SendCutPaperFunction(83, 0x30); });
}

int CShearcore::SendFn84()
{
    return Guarded([&] { return SendCutPaperFunction(84, 0x01); });
}

int CShearcore::SetFn85Value(uint8_t value)
{
    return Guarded([&] { return SendCutPaperFunction(85, value); });
}

int CShearcore::SelectPaperType(uint8_t type)
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        const ByteSeq bytes = {0x1B, 0x63, 0x30, type};
        return Send(bytes, kCutPaperTimeoutMs);
    });
}

int CShearcore::SendFormFeed()
{
    return Guarded([&]() -> int {
        if (!m_comm)
            return ENG_E_NO_OBJECT;
        const ByteSeq bytes = {0x0C};
        return Send(bytes, kCutPaperTimeoutMs);
    });
}

int CShearcore::SetReadMode(int mode)
{
    // Only the low byte is kept, so 0x100 selects the same read as 0. Nothing is sent, which is
    // why this works without a connection.
    m_readMode = static_cast<uint8_t>(mode & 0xFF);
    return ENG_OK;
}
