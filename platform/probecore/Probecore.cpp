// Stand-in for the maker's printer-test engine. A font print is one job: it begins, gathers
// the printable area, the caller's bytes and a sample of each font in its column count, and
// goes to the device whole when it ends, on the receipt or on an inserted sheet alike. The
// test page is the device's own, printed on the paper asked for.
#include "outsidekit/DeviceExchange.h"
#include "outsidekit/EngineExports.h"
#include "services/IOutsideEngines.h"

#include <string>

using namespace outside;

namespace {

const uint32_t kTimeoutMs = 5000;

const uint8_t kEsc = 0x1B;
const uint8_t kGs = 0x1D;
const uint8_t kLineFeed = 0x0A;
// Prints and ejects a cut sheet; a job without a cut ends with it.
const uint8_t kFormFeed = 0x0C;
// The printable characters of the sample, space excluded so that every line shows its width.
const char kFirstSample = '!';
const char kLastSample = '~';
const unsigned kFontCount = 2;
// The device's test page, the one pattern of its test print.
const uint8_t kTestPagePattern = 2;

// The papers of the device: the receipt, and the slip, validation and endorsement sheets.
bool IsDestination(uintptr_t destination)
{
    return destination == 1 || (destination >= 3 && destination <= 5);
}

class CProbecore : public IProbecoreEngine {
public:
    explicit CProbecore(IVQCommEx* comm) : m_comm(comm) {}

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return m_callback.RegisterCallback(callback, context); }
    int UnregisterCallback() override { return m_callback.UnregisterCallback(); }

    // Begins a job: the device is initialised before anything else is printed.
    int Slot3() override
    {
        m_job = {kEsc, '@'};
        m_open = true;
        m_cut = false;
        m_error = OUT_OK;
        return OUT_OK;
    }
    // (1) Ends the job and sends it; the result is the print's. A job that failed while it was
    // gathered sends nothing and answers that failure.
    int Slot4(uintptr_t) override
    {
        if (!m_open)
            return OUT_E_ARGUMENT;
        m_open = false;
        if (m_error != OUT_OK)
            return m_error;
        if (m_cut)
            m_job.insert(m_job.end(), {kGs, 'V', 'B', 0x00});
        else
            m_job.push_back(kFormFeed);
        return Exchange(m_comm, m_job, REPLY_NONE, nullptr, kTimeoutMs);
    }
    // (bytes, count) Adds the caller's bytes.
    int Slot5(uintptr_t bytes, uintptr_t count) override
    {
        if (!bytes && count)
            return Fail(OUT_E_ARGUMENT);
        if (!m_open)
            return OUT_E_ARGUMENT;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
        m_job.insert(m_job.end(), p, p + count);
        return OUT_OK;
    }
    int Slot6(uintptr_t, uintptr_t) override { return m_open ? OUT_OK : OUT_E_ARGUMENT; }
    // (font, columns, mode) Adds a sample of the font: its name and column count, then the
    // printable characters in lines of that many columns. A font without columns is a
    // failure of the job.
    int Slot7(uintptr_t font, uintptr_t columns, uintptr_t) override
    {
        if (!m_open)
            return OUT_E_ARGUMENT;
        if (font >= kFontCount || columns == 0)
            return Fail(OUT_E_ARGUMENT);
        m_job.insert(m_job.end(), {kEsc, 'M', static_cast<uint8_t>(font)});
        Append("Font " + std::string(1, static_cast<char>('A' + font)) + ", " + std::to_string(columns) +
               " columns");
        m_job.push_back(kLineFeed);
        unsigned column = 0;
        for (char c = kFirstSample; c <= kLastSample; ++c) {
            m_job.push_back(static_cast<uint8_t>(c));
            if (++column == columns) {
                m_job.push_back(kLineFeed);
                column = 0;
            }
        }
        if (column)
            m_job.push_back(kLineFeed);
        return OUT_OK;
    }
    int Slot8(uintptr_t) override { return OUT_OK; }
    // (printable area in dots, 64) GS W: the width the job prints in.
    int Slot9(uintptr_t area, uintptr_t) override
    {
        if (!m_open)
            return OUT_E_ARGUMENT;
        if (area == 0 || area > 0xFFFF)
            return Fail(OUT_E_ARGUMENT);
        m_job.insert(m_job.end(), {kGs, 'W', static_cast<uint8_t>(area & 0xFF), static_cast<uint8_t>(area >> 8)});
        return OUT_OK;
    }
    // The receipt's job ends with a cut instead of a sheet's form feed.
    int Slot10() override
    {
        if (!m_open)
            return OUT_E_ARGUMENT;
        m_cut = true;
        return OUT_OK;
    }
    int Slot11(uintptr_t) override { return m_open ? OUT_OK : OUT_E_ARGUMENT; }
    // (destination, 2): the device's own test page on that paper (GS ( A); the device restarts
    // after it, so a caller waits for it to come back. A paper or pattern the device does not
    // have sends nothing.
    int Slot12(uintptr_t destination, uintptr_t pattern) override
    {
        if (!IsDestination(destination) || pattern != kTestPagePattern)
            return OUT_E_ARGUMENT;
        const Bytes out = {kGs, '(', 'A', 0x02, 0x00, static_cast<uint8_t>(destination), kTestPagePattern};
        return Exchange(m_comm, out, REPLY_NONE, nullptr, kTimeoutMs);
    }
    int Slot13(uintptr_t, uintptr_t) override { return 1; }
    int Slot14(uintptr_t, uintptr_t) override { return 1; }
    int Slot15(uintptr_t) override { return 1; }

private:
    int Fail(int error)
    {
        if (m_error == OUT_OK)
            m_error = error;
        return error;
    }
    void Append(const std::string& text) { m_job.insert(m_job.end(), text.begin(), text.end()); }

    IVQCommEx* m_comm;
    COutsideCallback m_callback;
    Bytes m_job;
    bool m_open = false;
    bool m_cut = false;
    int m_error = OUT_OK;
};

}  // namespace

OUTSIDE_ENGINE_EXPORTS(CProbecore)
