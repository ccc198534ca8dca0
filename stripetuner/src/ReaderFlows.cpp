/*
 * Carries settings between the model and a reader through a ReaderPort. Reading sends one command,
 * parses the reply into a copy of the model and adopts it only if the parse succeeds; writing
 * builds a packet from the model, sends it and turns the outcome into a result code. After a full
 * read or a basic settings write the model is recorded as held by the reader. The version reply is
 * also decoded here, and from it a port learns its firmware number and family.
 */
#include "stripetuner/ReaderFlows.h"

#include "stripetuner/FirmwareInfo.h"

#include "stripetuner/ReaderPacket.h"
#include "stripetuner/SerialLinkSettings.h"
#include "stripetuner/SettingsPackets.h"
#include "stripetuner/SettingsReply.h"

#include <vector>

namespace stripetuner {

namespace {

// Translates the setting codes into serial link values. Code '5', the model's default rate, has no
// case of its own and falls to 9600 with the unknown codes.
void RememberLinkSettings(const ReaderConfig& c) {
    int32_t baud;
    switch (c.Get(kBaudRate)) {
    case '3': baud = 2400; break;
    case '4': baud = 4800; break;
    case '6': baud = 19200; break;
    case '7': baud = 38400; break;
    default: baud = 9600; break;
    }
    uint8_t dataBits, stop;
    if (c.Get(kDataBit) == '0') {
        dataBits = 8;
        stop = c.Get(kStopBit) == '0' ? 0 : 1;
    } else {
        // With seven data bits the stop value is fixed and kStopBit is not consulted.
        dataBits = 7;
        stop = 1;
    }
    uint8_t parity;
    // Codes '1' and '2' change places on the way, while '3' and '4' keep their number.
    switch (c.Get(kParity)) {
    case '1': parity = 2; break;
    case '2': parity = 1; break;
    case '3': parity = 3; break;
    case '4': parity = 4; break;
    default: parity = 0; break;
    }
    SetLinkSettings(baud, dataBits, parity, stop);
}

// Shared by both kinds of write; dataEdit selects the packet builder and the tighter size limit.
int Write(ReaderConfig& c, ReaderPort* port, bool dataEdit) {
    if (!port || !port->IsOpen()) return kWriteFailed;
    uint8_t packet[kMaxPacket];
    size_t size = sizeof packet;
    bool built = dataEdit ? BuildDataEditPacket(c, packet, &size) : BuildBasicSettingsPacket(c, packet, &size);
    // A failed build that leaves size above the buffer's is told as too long, any other as a plain
    // failure.
    if (!built) return size > sizeof packet ? kWriteTooLong : kWriteFailed;
    // A data edit packet of 255 bytes still goes out; one of 256 is rejected before anything is
    // sent.
    if (dataEdit && size > 255) return kWriteTooLong;
    uint8_t reply[64] = {};
    size_t replyLength = sizeof reply;
    bool ok = port->Transact(packet, size, reply, replyLength);
    // A failed exchange can still have brought bytes, and the first one separates a refusal from a
    // lost reply.
    uint8_t first = replyLength > 0 ? reply[0] : 0;
    if (!dataEdit && (first == kAck || first == kRefused) && port->family != kFamilyStandard) RememberLinkSettings(c);
    c.hidFormatChanged = 0;
    if (ok && !dataEdit) RecordHeldByReader(c);
    if (ok) return kWriteOk;
    return first == kRefused && replyLength > 0 ? kWriteRefused : kWriteFailed;
}

}  // namespace

bool ReadAllSettings(ReaderConfig& c, ReaderPort* port) {
    if (!port || !port->IsOpen()) return false;
    // Set before the copy below is taken, so that the copy carries them too. They stay in the
    // model even if the read then fails.
    c.family = port->family;
    c.interfaceType = port->GetInterfaceType();
    uint8_t command[8];
    size_t size = sizeof command;
    if (!BuildCommandPacket(kFuncReadAll, 0, nullptr, command, &size)) return false;
    std::vector<uint8_t> reply(2048);
    size_t replyLength = reply.size();
    if (!port->Transact(command, size, reply.data(), replyLength)) return false;
    // The reply reader resets the model before it meets the check byte at the end: it works on
    // a copy, which becomes the model only when the whole reply is good.
    ReaderConfig read = c;
    if (!ParseSettingsReply(reply.data(), replyLength, &read)) return false;
    c = read;
    RecordHeldByReader(c);
    return true;
}

int WriteSettings(ReaderConfig& c, ReaderPort* port) { return Write(c, port, false); }

int WriteDataEditSettings(ReaderConfig& c, ReaderPort* port) { return Write(c, port, true); }

// The reply is discarded; the caller learns only whether the exchange succeeded.
bool SendCommand(ReaderPort* port, uint8_t id, const uint8_t* data, size_t count) {
    if (!port) return false;
    uint8_t command[kMaxPacket];
    size_t size = sizeof command;
    if (!BuildCommandPacket(id, count, data, command, &size)) return false;
    uint8_t reply[64];
    size_t replyLength = sizeof reply;
    return port->Transact(command, size, reply, replyLength);
}

// The text lies between kStx and kEtx, and bytes before kStx are skipped. In a six-byte reply with
// kStx at 1, "V1" at 2 and 3 and kEtx at 4, the check covers bytes 1 to 4 and is compared with
// byte 5. A missing marker puts etx at or past the end and gives an empty string.
std::string FirmwareTextFromReply(const uint8_t* reply, size_t length) {
    if (!reply || length <= 4) return std::string();
    size_t stx = 0;
    while (stx < length && reply[stx] != kStx) ++stx;
    size_t etx = stx + 1;
    while (etx < length && reply[etx] != kEtx) ++etx;
    // A reply cut before its check byte, or with a wrong one, tells no version: a version cut
    // short would name another family or firmware.
    if (etx + 1 >= length || ComputeLrc(reply + stx, etx + 1 - stx) != reply[etx + 1]) return std::string();
    return std::string(reply + stx + 1, reply + etx);
}

// A bad reply clears the text but leaves the number and family of the last good one.
bool ReaderPort::TakeVersionReply(const uint8_t* reply, size_t length) {
    firmwareText = FirmwareTextFromReply(reply, length);
    if (firmwareText.empty()) return false;
    firmwareNumber = ParseFirmwareVersion(firmwareText);
    family = FamilyFromFirmwareText(firmwareText);
    return true;
}

}  // namespace stripetuner
