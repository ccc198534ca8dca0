#pragma once
// One reader command packet carried to the reader on the keyboard port and its reply collected.
#include "stripex2/KeyboardController.h"

#include <cstddef>
#include <cstdint>

namespace stripex2 {

const uint32_t kExchangeOk = 0;
const uint32_t kExchangeFailed = 1;
const size_t kReplyBufferSize = 512;

// Sends the packet byte by byte, each acknowledged with 0xFA, then collects the reply: for a set
// command ('S' second byte) the reader's 0xFA alone; otherwise the framed reply up to its LRC,
// within 3000 ms. The keyboard interface is off for the exchange and restored on every path.
// The reply goes to out when it fits outCapacity (else 0 bytes are reported). A reply longer
// than the driver's 512-byte buffer stops the collection and fails the exchange.
uint32_t ExchangePs2Command(KeyboardController& kbc, const uint8_t* packet, size_t size, uint8_t* out,
                            size_t outCapacity, uint32_t* bytesReturned);

}  // namespace stripex2
