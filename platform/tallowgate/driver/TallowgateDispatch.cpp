// The keyboard hook stand-in inside the driver, with a simulated Zentra reader on the keyboard
// port. One device for the life of the driver; requests come one at a time from the driver host.
// The reader keeps its settings across a restart of the driver, as a real one keeps them in its
// own memory: they live in a file of the machine's common application data.
#include "TallowgateDispatch.h"

#include "ReaderMemoryFile.h"
#include "tallowgate/TallowgateDevice.h"
#include "zentra/ZentraKeyboardPort.h"

namespace {

class PortLink : public tallowgate::IKeyboardPortLink {
public:
    explicit PortLink(zentra::ZentraKeyboardPort& port) : m_port(port) {}
    bool SendByte(uint8_t b) override {
        m_port.FromHost(b);
        return m_port.HasByteForHost() && m_port.TakeByteForHost() == 0xFA;
    }
    bool ReceiveByte(uint8_t& b) override {
        if (!m_port.HasByteForHost()) return false;
        b = m_port.TakeByteForHost();
        return true;
    }

private:
    zentra::ZentraKeyboardPort& m_port;
};

struct Hook {
    zentra::ZentraReader reader;
    zentra::ZentraKeyboardPort port{reader};
    PortLink link{port};
    tallowgate::TallowgateDevice device{link};
    zentra::ReaderMemoryFile memory{L"C:\\ProgramData\\Zentra", L"C:\\ProgramData\\Zentra\\tallowgate-reader.mem"};
};

Hook* g_hook = nullptr;

}  // namespace

int TallowgateStartup(void) {
    if (!g_hook) {
        g_hook = new Hook;
        g_hook->memory.Load(g_hook->reader);
    }
    return g_hook != nullptr;
}

void TallowgateShutdown(void) {
    delete g_hook;
    g_hook = nullptr;
}

int TallowgateDispatch(unsigned int code, const void* input, unsigned int inputSize, void* output,
                       unsigned int outputSize, unsigned int* returned) {
    if (!g_hook) return 0;
    uint32_t n = 0;
    int answered = g_hook->reader.commandsAnswered;
    bool ok = g_hook->device.Control(code, input, inputSize, output, outputSize, &n);
    if (g_hook->reader.commandsAnswered != answered) g_hook->memory.Keep(g_hook->reader);
    if (returned) *returned = n;
    return ok ? 1 : 0;
}
