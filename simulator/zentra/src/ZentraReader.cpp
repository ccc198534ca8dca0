#include "zentra/ZentraReader.h"

#include <cctype>

#include <algorithm>

namespace zentra {

namespace {

const uint8_t kStx = 0x02, kEtx = 0x03, kAck = 0x06, kKbAck = 0xFA, kRefused = 0x16;

uint8_t Lrc(const uint8_t* b, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) x ^= b[i];
    return x;
}

bool IsShort(uint8_t letter, uint8_t id) {
    return (letter == 'R' && (id == 0x1F || id == 0x22)) || (letter == 'S' && id == 0x18);
}

const size_t kFirmwareField = 41;  // the version text goes out padded to this many characters
const char kMemoryMagic[4] = {'Z', 'R', 'M', '1'};

}  // namespace

bool IsKnownFunction(uint8_t id) {
    if (id >= 0x10 && id <= 0x1D && id != 0x18 && id != 0x1C) return true;
    if (id == 0x21 || (id >= 0x23 && id <= 0x25) || (id >= 0x34 && id <= 0x39)) return true;
    if ((id >= 0x41 && id <= 0x45) || (id >= 0x47 && id <= 0x4C) || id == 0x4E) return true;
    if ((id >= 0x60 && id <= 0x6B) || id == 0x7E || id == 0xD2 || id == 0xD3 || (id >= 0xFA && id <= 0xFD)) return true;
    return id == 0x70;
}

ZentraReader::ZentraReader() { FactoryDefault(); }

void ZentraReader::FactoryDefault() {
    items.clear();
    const struct { uint8_t id, value; } bytes[] = {
        {0x10, '0'}, {0x11, '2'}, {0x12, '0'}, {0x13, '0'}, {0x14, 1}, {0x15, '0'}, {0x16, 0x59}, {0x17, 0x0D},
        {0x19, '1'}, {0x1A, '1'}, {0x1B, '0'}, {0x1D, '1'}, {0x21, 0x0D}, {0x23, '0'}, {0x24, '0'}, {0x25, 0x40},
        {0x41, '5'}, {0x42, '0'}, {0x43, '0'}, {0x44, '0'}, {0x45, '0'}, {0x47, 0x11}, {0x48, 0x13},
        {0x49, 4}, {0x4A, 4}, {0x4B, '*'}, {0x4C, '0'}, {0x60, '0'},
        {0x61, '%'}, {0x62, '%'}, {0x63, ';'}, {0x64, '%'}, {0x65, ';'}, {0x66, '%'}, {0x67, '!'}, {0x68, ';'},
        {0x69, '?'}, {0x6A, '?'}, {0x6B, '?'},
    };
    for (auto& b : bytes) items[b.id] = Bytes{b.value};
    for (uint8_t id : {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xD2, 0xD3}) items[id] = Bytes{0};
    items[0xFA] = Bytes();
    items[0xFB] = Bytes();
    items[0xFC] = Bytes{0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
    items[0xFD] = Bytes();
}

Bytes ZentraReader::Memory() const {
    // "ZRM1", the security level, the number of items, then each item as id, length (one byte,
    // as in a packet) and data. The count makes a memory cut between two items no memory.
    Bytes m(kMemoryMagic, kMemoryMagic + 4);
    m.push_back(securityLevel);
    m.push_back(0);
    for (const auto& it : items) {
        if (it.second.size() > 0xFF) continue;  // no packet can have set it
        m.push_back(it.first);
        m.push_back(static_cast<uint8_t>(it.second.size()));
        m.insert(m.end(), it.second.begin(), it.second.end());
        ++m[5];  // at most one item per known id, far below 256
    }
    return m;
}

bool ZentraReader::RestoreMemory(const Bytes& memory) {
    if (memory.size() < 6 || !std::equal(kMemoryMagic, kMemoryMagic + 4, memory.begin())) return false;
    std::map<uint8_t, Bytes> restored;
    size_t pos = 6;
    while (pos < memory.size()) {
        if (memory.size() - pos < 2) return false;
        uint8_t id = memory[pos];
        size_t len = memory[pos + 1];
        pos += 2;
        if (memory.size() - pos < len || !IsKnownFunction(id)) return false;
        restored[id] = Bytes(memory.begin() + pos, memory.begin() + pos + len);
        pos += len;
    }
    if (restored.size() != memory[5]) return false;
    securityLevel = memory[4];
    items = restored;
    return true;
}

uint8_t ZentraReader::Setting(uint8_t id) const {
    auto it = items.find(id);
    return it != items.end() && !it->second.empty() ? it->second[0] : 0;
}

bool ZentraReader::TakesNewLineAtOnce(const uint8_t* packet, size_t size) const {
    if (size >= 3 && packet[0] == kStx && packet[1] == 'S' && packet[2] == 0x18) return true;
    std::string upper = firmwareText;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    size_t value = upper.find("VALUE", 1), secure = upper.find("SECURE", 1);
    return value != std::string::npos || secure != std::string::npos;
}

int ZentraReader::BaudRate() const {
    switch (Setting(0x41)) {
    case '3': return 2400;
    case '4': return 4800;
    case '6': return 19200;
    case '7': return 38400;
    default: return 9600;
    }
}

int ZentraReader::DataBits() const { return Setting(0x42) == '1' ? 7 : 8; }
int ZentraReader::StopBits() const { return Setting(0x45) == '1' ? 2 : 1; }

char ZentraReader::Parity() const {
    switch (Setting(0x43)) {
    case '1': return 'E';
    case '2': return 'O';
    case '3': return 'M';
    case '4': return 'S';
    default: return 'N';
    }
}

size_t ZentraReader::PacketLength(const uint8_t* b, size_t size) {
    size_t start = 0;
    while (start < size && b[start] != kStx) ++start;
    if (start == size) return size;  // no STX: everything is dropped
    const uint8_t* p = b + start;
    size_t n = size - start;
    if (n < 3) return 0;
    if (IsShort(p[1], p[2])) return n >= 5 ? start + 5 : 0;
    size_t pos = 2;
    while (pos < n) {
        if (p[pos] == kEtx) return pos + 1 < n ? start + pos + 2 : 0;
        if (pos + 1 >= n) return 0;
        pos += 2 + p[pos + 1];
    }
    return 0;
}

Bytes ZentraReader::Answer(const uint8_t* packet, size_t size, bool kb) {
    ++commandsAnswered;
    lastCommand.assign(packet, packet + size);
    uint8_t ack = kb ? kKbAck : kAck;
    if (size < 5 || packet[0] != kStx || Lrc(packet, size - 1) != packet[size - 1] || packet[size - 2] != kEtx)
        return Bytes{kRefused};
    uint8_t letter = packet[1], id = packet[2];
    Bytes reply;
    if (letter == 'R' && id == 0x1F) {
        if (!kb) reply.push_back(ack);
        Bytes frame = ReadAllReply();
        if (damageReadAll) frame.back() ^= 0x01;
        reply.insert(reply.end(), frame.begin(), frame.end());
        if (cutReadAllAt && cutReadAllAt < reply.size()) reply.resize(cutReadAllAt);
        return reply;
    }
    if (letter == 'R' && id == 0x22) {
        if (refusedIds.count(id)) return Bytes{kRefused};  // a reader that tells no version
        if (!kb) reply.push_back(ack);
        Bytes frame = FirmwareReply();
        reply.insert(reply.end(), frame.begin(), frame.end());
        if (cutFirmwareAt && cutFirmwareAt < reply.size()) reply.resize(cutFirmwareAt);
        return reply;
    }
    if (letter == 'S' && id == 0x18) {
        FactoryDefault();
        return Bytes{ack};
    }
    if (letter != 'S') return Bytes{kRefused};
    return ApplySet(packet + 2, size - 4) ? Bytes{ack} : Bytes{kRefused};
}

bool ZentraReader::ApplySet(const uint8_t* b, size_t n) {
    bool allKnown = true;
    size_t pos = 0;
    while (pos + 1 < n) {
        uint8_t id = b[pos];
        size_t len = b[pos + 1];
        if (pos + 2 + len > n) return false;
        Bytes data(b + pos + 2, b + pos + 2 + len);
        pos += 2 + len;
        if (!IsKnownFunction(id) || refusedIds.count(id)) {
            if (refuseUnknown) allKnown = false;
            continue;
        }
        if (id == 0x70) {
            bootLoaderMode = true;
        } else if (id == 0x7E || id == 0x4E) {
            // read only
        } else if (id == 0x4C && securityLevel == '2' && !data.empty() && data[0] != '0') {
            items[id] = data;
            securityLevel = '3';
        } else {
            items[id] = data;
        }
    }
    return allKnown;
}

Bytes ZentraReader::ReadAllReply() const {
    Bytes f = {kStx, 'S'};
    for (const auto& it : items) {
        if (it.first == 0xFD && it.second.empty()) continue;
        f.push_back(it.first);
        f.push_back(static_cast<uint8_t>(it.second.size()));
        f.insert(f.end(), it.second.begin(), it.second.end());
    }
    f.push_back(0x7E);
    f.push_back(1);
    f.push_back(securityLevel);
    f.push_back(0x4E);
    f.push_back(static_cast<uint8_t>(serialNumber.size() + 1));
    f.push_back(static_cast<uint8_t>(serialNumber.size()));
    f.insert(f.end(), serialNumber.begin(), serialNumber.end());
    f.push_back(kEtx);
    f.push_back(Lrc(f.data(), f.size()));
    return f;
}

Bytes ZentraReader::FirmwareReply() const {
    Bytes f = {kStx};
    std::string text = firmwareText;
    text.resize(kFirmwareField, ' ');
    f.insert(f.end(), text.begin(), text.end());
    f.push_back(kEtx);
    f.push_back(Lrc(f.data(), f.size()));
    return f;
}

}  // namespace zentra
