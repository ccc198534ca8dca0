// Stand-in for the maker's printer-test engine: a font print gathers its text and settings,
// then prints it on the device; the test page prints the device's own sample.
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"
#include "services/IOutsideEngines.h"

#include <string>

using namespace outside;

namespace {

const uint32_t kTimeoutMs = 5000;

class CProbecore : public IProbecoreEngine {
public:
    explicit CProbecore(IVQCommEx* comm) : m_comm(comm) {}

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return m_callback.RegisterCallback(callback, context); }
    int UnregisterCallback() override { return m_callback.UnregisterCallback(); }

    // Begins a print job.
    int Slot3() override
    {
        m_text.clear();
        m_font = 0;
        m_columns = 0;
        m_result = 1;
        return 1;
    }
    // Ends the job; the result is the print's.
    int Slot4(uintptr_t) override { return m_result; }
    // Adds text (bytes, count).
    int Slot5(uintptr_t bytes, uintptr_t count) override
    {
        if (!bytes && count)
            return OUT_E_ARGUMENT;
        m_text.append(reinterpret_cast<const char*>(bytes), count);
        return 1;
    }
    int Slot6(uintptr_t, uintptr_t) override { return 1; }
    // (font, columns, pitch)
    int Slot7(uintptr_t font, uintptr_t columns, uintptr_t) override
    {
        m_font = static_cast<uint8_t>(font);
        m_columns = static_cast<unsigned>(columns);
        return 1;
    }
    int Slot8(uintptr_t) override { return 1; }
    // (printable area, 64)
    int Slot9(uintptr_t, uintptr_t) override { return 1; }
    // Prints what was gathered: initialise, font, the text cut into lines of the columns, cut.
    int Slot10() override
    {
        Bytes out = {0x1B, 0x40, 0x1B, 0x4D, m_font};
        unsigned column = 0;
        for (char c : m_text) {
            if (c == '\n') {
                column = 0;
            } else if (m_columns && column == m_columns) {
                out.push_back('\n');
                column = 0;
            }
            out.push_back(static_cast<uint8_t>(c));
            if (c != '\n')
                ++column;
        }
        out.insert(out.end(), {'\n', 0x1D, 0x56, 0x42, 0x00});
        m_result = Exchange(m_comm, out, REPLY_NONE, nullptr, kTimeoutMs);
        return m_result;
    }
    int Slot11(uintptr_t) override { return 1; }
    // (destination, 2): the device's test page.
    int Slot12(uintptr_t, uintptr_t) override
    {
        const char kPage[] = "VQ-K710 TEST PAGE\n";
        Bytes out = {0x1B, 0x40};
        out.insert(out.end(), kPage, kPage + sizeof kPage - 1);
        out.insert(out.end(), {0x1D, 0x56, 0x42, 0x00});
        return Exchange(m_comm, out, REPLY_NONE, nullptr, kTimeoutMs);
    }
    int Slot13(uintptr_t, uintptr_t) override { return 1; }
    int Slot14(uintptr_t, uintptr_t) override { return 1; }
    int Slot15(uintptr_t) override { return 1; }

private:
    IVQCommEx* m_comm;
    COutsideCallback m_callback;
    std::string m_text;
    uint8_t m_font = 0;
    unsigned m_columns = 0;
    int m_result = 1;
};

}  // namespace

OUTSIDE_ENGINE_EXPORTS(CProbecore)
