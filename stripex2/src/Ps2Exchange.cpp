/*
 * Runs one command exchange with the keyboard interface switched off around it. SendPacket pushes
 * the bytes out one acknowledgement at a time; then either a single 0xFA is awaited or bytes are
 * gathered until ReplyFraming reports the end. The reply is held locally and copied out only after
 * the interface is back on.
 */
#include "stripex2/Ps2Exchange.h"

#include <cstring>

namespace stripex2 {

namespace {

const uint8_t kStx = 0x02, kEtx = 0x03, kAck = 0xFA;

// Follows the reply's framing byte by byte to tell when its LRC has arrived.
class ReplyFraming {
public:
    explicit ReplyFraming(uint8_t functionId) : m_function(functionId) {}

    // True once the reply is complete.
    bool Take(uint8_t b) {
        bool enteredSkipFromEtx = false;
        switch (m_state) {
        case kItem:
            if (b == kStx) {
                m_current = b;
                m_afterStx = true;
                return false;
            }
            if (m_afterStx && m_function != 0x22 && (b == 'S' || b == 'R')) {
                m_afterStx = false;  // the letter of a read-all reply is framing, not an item
                return false;
            }
            m_afterStx = false;
            // Stays set while the item's length and data pass, so a 0x03 inside the data is not
            // taken for the closing ETX.
            m_current = b;
            if (b == kEtx) {
                // The one byte still to come is the LRC; skipping it brings the count to 0 and
                // completes the reply.
                m_count = 1;
                m_state = kSkip;
                enteredSkipFromEtx = true;
            } else if (m_function == 0x22) {
                // The byte just taken is not counted, so 40 more are skipped before framing is
                // looked at again.
                m_count = 40;
                m_state = kSkip;
            } else {
                m_state = kLength;
            }
            break;
        case kLength:
            m_count = b;
            // An item of length 0 has no data, so the next byte is already a new item or ETX.
            m_state = b ? kSkip : kItem;
            break;
        case kSkip:
            if (--m_count == 0) m_state = kItem;
            break;
        }
        return !enteredSkipFromEtx && m_current == kEtx && m_count == 0;
    }

private:
    enum State { kItem, kLength, kSkip };
    uint8_t m_function;
    State m_state = kItem;
    uint8_t m_current = 0;
    uint32_t m_count = 0;
    bool m_afterStx = false;
};

bool SendPacket(KeyboardController& kbc, const uint8_t* packet, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        kbc.WaitInputEmpty(20);
        kbc.WriteData(packet[i]);
        if (!kbc.WaitOutputFull(20)) return false;
        if (kbc.ReadData() != kAck) return false;
        kbc.Delay(1);
    }
    return true;
}

}  // namespace

uint32_t ExchangePs2Command(KeyboardController& kbc, const uint8_t* packet, size_t size, uint8_t* out,
                            size_t outCapacity, uint32_t* bytesReturned) {
    if (bytesReturned) *bytesReturned = 0;
    // The third byte is read below as the function, so shorter packets are refused before the
    // controller is touched.
    if (!packet || size < 3) return kExchangeFailed;
    uint8_t reply[kReplyBufferSize];
    size_t collected = 0;
    bool ok = false;

    kbc.DisableKeyboardInterface();
    if (SendPacket(kbc, packet, size)) {
        if (packet[1] == 'S') {
            uint8_t b = 0;
            // The acknowledgement is not stored, so a set command reports 0 bytes.
            ok = kbc.ReadByte(b, 2000) && b == kAck;
        } else {
            ReplyFraming framing(packet[2]);
            uint32_t start = kbc.Now();
            while (kbc.Now() - start < 3000) {
                uint8_t b;
                // A 5 ms gap only retries; the 3000 ms limit covers the whole reply.
                if (!kbc.ReadByte(b, 5)) continue;
                // Tested after reading, so a reply of exactly 512 bytes still succeeds and the
                // 513th byte ends the collection.
                if (collected == kReplyBufferSize) break;  // no room: the reply is too long
                reply[collected++] = b;
                if (framing.Take(b)) {
                    ok = true;
                    break;
                }
            }
        }
    }
    kbc.RestoreKeyboardInterface();

    // Runs after failures too, so the caller gets whatever bytes arrived.
    if (collected <= outCapacity && out) {
        if (collected) std::memcpy(out, reply, collected);
        if (bytesReturned) *bytesReturned = static_cast<uint32_t>(collected);
    }
    return ok ? kExchangeOk : kExchangeFailed;
}

}  // namespace stripex2
