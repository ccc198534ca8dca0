#pragma once
// A simulated Zentra magnetic-stripe reader: its settings, firmware text, security level, serial
// number and serial line settings, answering the reader's command packets.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zentra {

typedef std::vector<uint8_t> Bytes;

class ZentraReader {
public:
    ZentraReader();

    // The length of the complete packet at the start of the bytes (from STX), 0 while it is
    // incomplete. Bytes before the first STX are counted into the length so that callers drop them.
    static size_t PacketLength(const uint8_t* bytes, size_t size);

    // Answers one complete packet. On the keyboard port a set command is answered with 0xFA
    // (0x16 when refused) and a read command with the framed reply alone; elsewhere every
    // answer starts with 0x06 (or is 0x16 alone).
    Bytes Answer(const uint8_t* packet, size_t size, bool keyboardPort);

    // Restores the factory settings (the 0x18 command).
    void FactoryDefault();

    // Item data by function id: one byte for a plain setting, count + characters for a string,
    // the raw contents for a data-edit block.
    std::map<uint8_t, Bytes> items;
    std::string firmwareText = "ZENTRA MSR V3.40";
    uint8_t securityLevel = '1';
    std::string serialNumber = "ZT0012345";
    bool bootLoaderMode = false;
    // Function ids the reader does not know (answered with 0x16); by default every id the
    // configurator sends is known.
    bool refuseUnknown = true;
    // Further ids this reader does not know (an older firmware); with 0x22 it tells no version.
    std::set<uint8_t> refusedIds;
    // A fault for tests: the review-all reply goes out with a wrong check byte.
    bool damageReadAll = false;
    // Faults for tests, as a line that drops the rest of a reply: the review-all or the
    // firmware-version reply goes out cut to this many bytes, the acknowledgement included
    // (0: whole).
    size_t cutReadAllAt = 0;
    size_t cutFirmwareAt = 0;

    // Counters for tests.
    int commandsAnswered = 0;
    Bytes lastCommand;

    // The reader's non-volatile memory as bytes: its settings and security level (the firmware
    // text and serial number are fixed). A holder that restarts, as a driver does, keeps it so
    // that the reader comes back with what it was set to.
    Bytes Memory() const;
    // Takes a memory back; false, and the reader unchanged, for bytes that are not one.
    bool RestoreMemory(const Bytes& memory);

    // Whether the reader takes a new line (0x41 to 0x45) at once, after answering the command
    // that set it: the VALUE and SECURE families do (the family is found in the version text);
    // a reader of the standard family keeps its line until it starts again. The factory
    // default (0x18) takes the default line at once in every family.
    bool TakesNewLineAtOnce(const uint8_t* packet, size_t size) const;

    // The line the reader's settings 0x41 to 0x45 name (the one it starts with).
    int BaudRate() const;
    int DataBits() const;
    int StopBits() const;      // 1 or 2
    char Parity() const;       // 'N', 'E', 'O', 'M', 'S'
    uint8_t Setting(uint8_t id) const;

private:
    Bytes ReadAllReply() const;
    Bytes FirmwareReply() const;
    bool ApplySet(const uint8_t* items, size_t size);  // false when an id was refused
};

// The function ids the simulated reader stores.
bool IsKnownFunction(uint8_t id);

}  // namespace zentra
