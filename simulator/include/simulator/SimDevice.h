#pragma once
// The simulated VQ-K710: parses the byte stream written to it as a sequence of commands and
// queues each reply whole. Its settings live in a SimState, which the communication library
// stand-in keeps in a state file shared by every process on the machine.
#include "simulator/CommandHandler.h"
#include "simulator/SimState.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vqsim {

// The simulator's own start values, shipped beside the programs.
extern const char* const kDefaultsFileName;  // "VQSimDefaults.txt"

class SimDevice {
public:
    explicit SimDevice(SimState& state);

    // Appends written bytes and runs every complete command. A command split across writes
    // waits for its rest; a byte that no handler takes is dropped, as a printer would.
    void Write(const uint8_t* bytes, size_t size);

    // The oldest queued reply, whole. False when none is queued.
    bool PopReply(std::vector<uint8_t>& reply);
    bool HasReply() const { return !m_replies.empty(); }
    void ClearReplies() { m_replies.clear(); }
    void ClearInput() { m_input.clear(); }
    // Bytes written that wait for the rest of their command.
    const std::vector<uint8_t>& PendingInput() const { return m_input; }

    // For handlers.
    void QueueReply(const std::vector<uint8_t>& reply) { m_replies.push_back(reply); }
    // The common text reply: '7', the identifier, the text, NUL.
    void QueueTextReply(uint8_t identifier, const std::string& text);
    SimState& State() { return m_state; }

    // A handler whose command restarts the device (leaving the user-setting mode) calls this;
    // the port then goes offline for its configured time.
    void Restart() { m_restartPending = true; }
    bool TakeRestart() { bool r = m_restartPending; m_restartPending = false; return r; }

    // The automatic status the device sends by itself (4 bytes, byte 0 in the low byte) and
    // the detail status word; both come from the state ("status.auto", "status.detail").
    uint32_t AutoStatus() const;
    uint32_t DetailStatus() const;

    // Every byte ever written in this process, in order (for tests of printed output).
    const std::vector<uint8_t>& ByteLog() const { return m_log; }

private:
    SimState& m_state;
    std::vector<std::unique_ptr<ICommandHandler>> m_handlers;
    std::vector<uint8_t> m_input;
    std::deque<std::vector<uint8_t>> m_replies;
    std::vector<uint8_t> m_log;
    bool m_restartPending = false;
};

// Every command family of the device, in the order they are tried. Defined in Handlers.cpp.
std::vector<std::unique_ptr<ICommandHandler>> MakeHandlers();

}  // namespace vqsim
