// The stand-ins of the outside engine libraries, loaded as DLLs, against a simulated device.
#include <windows.h>

#include "SimComm.h"
#include "services/IOutsideEngines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

typedef void*(__stdcall* PFN_Initialize)(IVQCommEx*);
typedef void(__stdcall* PFN_Finalize)(void**);

// One loaded engine library and the engine it made.
class Engine {
public:
    Engine(const wchar_t* library, IVQCommEx* comm) : m_module(LoadLibraryW(library))
    {
        // A library that cannot be loaded leaves the handle null, which the tests notice when they
        // use or check it.
        if (!m_module)
            return;
        auto init = reinterpret_cast<PFN_Initialize>(GetProcAddress(m_module, "Initialize"));
        m_finalize = reinterpret_cast<PFN_Finalize>(GetProcAddress(m_module, "Finalize"));
        m_handle = init ? init(comm) : nullptr;
    }
    ~Engine()
    {
        // The engine must go before its library is unloaded, since the code of its destructor
        // lives there. The tests declare the communication object before the Engine, so it is
        // still alive at this point.
        if (m_finalize)
            m_finalize(&m_handle);
        if (m_module)
            FreeLibrary(m_module);
    }
    // An unchecked cast from void*: T has to be the interface that this library's handle really
    // points to.
    template <class T>
    T* As() const { return static_cast<T*>(m_handle); }
    template <class F>
    F Export(const char* name) const { return reinterpret_cast<F>(GetProcAddress(m_module, name)); }
    void* Handle() const { return m_handle; }

private:
    HMODULE m_module;
    PFN_Finalize m_finalize = nullptr;
    void* m_handle = nullptr;
};

std::string Printable(const std::vector<uint8_t>& bytes)
{
    // Built from the byte range and not from a C string, so NUL bytes stay in the comparison.
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(OutsideEngines, EveryLibraryAcceptsANullCommunicationObject)
{
    for (const wchar_t* lib : {L"Identcore.dll", L"Wardcore.dll", L"Rapidcore.dll", L"Gaugecore.dll",
                               L"Probecore.dll", L"Annexcore.dll"}) {
        Engine e(lib, nullptr);
        EXPECT_NE(nullptr, e.Handle()) << lib;
    }
    Engine rapid(L"Rapidcore.dll", nullptr);
    uint8_t status = 0;
    // The missing communication object shows only when a call needs the device: creation worked,
    // and the status read answers -9998.
    EXPECT_EQ(-9998, rapid.As<IRapidcoreEngine>()->Slot7(1, reinterpret_cast<uintptr_t>(&status), 0));
}

TEST(OutsideEngines, IdentcoreReadsTheDeviceIdentityByKeyPath)
{
    CSimComm comm;
    comm.State().Set("ident.model", "VQ-K710-LN");
    Engine e(L"Identcore.dll", &comm);
    // These exports are specific to this library, beyond the four common ones, and are bound by
    // name. Keys are passed with their length.
    auto isLoad = e.Export<int(__stdcall*)(void*)>("IsLoad");
    auto load = e.Export<int(__stdcall*)(void*, int)>("Load");
    auto getValue = e.Export<int(__stdcall*)(void*, const char*, uint32_t, char*, uint32_t)>("GetValue");
    auto getLength = e.Export<int(__stdcall*)(void*, const char*, uint32_t, uint32_t*)>("GetValueLength");

    // Creating the engine loads nothing; the state changes only with Load.
    EXPECT_EQ(0, isLoad(e.Handle()));
    ASSERT_EQ(1, load(e.Handle(), 1));
    EXPECT_EQ(1, isLoad(e.Handle()));
    // Both paths lead to the one model name of the simulated device.
    for (std::string key : {"PrinterSpec/Product/TypeName", "PrinterSpec/Product/ProductName"}) {
        char buffer[260] = {};
        EXPECT_EQ(1, getValue(e.Handle(), key.data(), static_cast<uint32_t>(key.size()), buffer, 260));
        EXPECT_STREQ("VQ-K710-LN", buffer);
        uint32_t length = 0;
        EXPECT_EQ(1, getLength(e.Handle(), key.data(), static_cast<uint32_t>(key.size()), &length));
        // Ten characters and the closing NUL, which is the buffer size a caller needs.
        EXPECT_EQ(11u, length);
    }
    std::string key = "PrinterSpec/Product/TypeName";
    char small[4];
    // A buffer that is too small (4 bytes for 11) and an unknown key have different codes, so a
    // caller can tell whether a larger buffer would help.
    EXPECT_EQ(-5001, getValue(e.Handle(), key.data(), static_cast<uint32_t>(key.size()), small, 4));
    std::string missing = "PrinterSpec/None";
    char buffer[16];
    EXPECT_EQ(-6000, getValue(e.Handle(), missing.data(), static_cast<uint32_t>(missing.size()), buffer, 16));
}

TEST(OutsideEngines, IdentcoreDocumentReadsTheDeviceOnFirstUse)
{
    CSimComm comm;
    comm.State().Set("ident.model", "VQ-K710-HX");
    Engine e(L"Identcore.dll", &comm);
    auto getParser = e.Export<int(__stdcall*)(void*, uint32_t, uint32_t)>("GetJOSNParser");
    IDeviceInfoDocument* document = nullptr;
    // No Load comes before this, unlike the test above. The address of the result pointer travels
    // in a 32-bit parameter, so the call relies on a 32-bit process.
    ASSERT_EQ(1, getParser(e.Handle(), 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&document))));
    ASSERT_NE(nullptr, document);
    char small[4];
    // The size goes in as the capacity and comes back as the size needed, 11 here, even when the
    // call fails.
    uint32_t size = sizeof small;
    EXPECT_EQ(-5001, document->GetText("Setting/Product/ModelName", small, &size));
    EXPECT_EQ(11u, size);
    char buffer[32] = {};
    // The failed call overwrote the size, so it must be set to the real capacity again.
    size = sizeof buffer;
    EXPECT_EQ(1, document->GetText("Setting/Product/ModelName", buffer, &size));
    EXPECT_STREQ("VQ-K710-HX", buffer);
    EXPECT_EQ(-6000, document->GetText("Setting/None", buffer, &size));
}

TEST(OutsideEngines, RapidcoreNameAndRealTimeStatus)
{
    CSimComm comm;
    comm.State().Set("ident.model", "VQ-K710-HX");
    // The number in the key matches the first argument of the Slot7 call below, which must return
    // this value.
    comm.State().SetInt("rtstatus.6", 0x48);
    Engine e(L"Rapidcore.dll", &comm);
    IRapidcoreEngine* r = e.As<IRapidcoreEngine>();

    char name[260] = {};
    EXPECT_EQ(1, r->Slot6(0x66, reinterpret_cast<uintptr_t>(name), 260));
    EXPECT_STREQ("VQ-K710-HX", name);
    // The name needs 11 bytes with its NUL, so 5 are refused.
    EXPECT_EQ(-5001, r->Slot6(0x66, reinterpret_cast<uintptr_t>(name), 5));

    uint8_t status = 0;
    EXPECT_EQ(1, r->Slot7(6, reinterpret_cast<uintptr_t>(&status), 0));
    EXPECT_EQ(0x48, status);
    EXPECT_EQ(1, r->Slot4(2, 0));
    EXPECT_EQ(1, r->Slot4(1, 0));
}

// A port that takes a few bytes per write, saying so or saying that all went well: the rest of
// every command follows, and the identity reads get their answers.
TEST(OutsideEngines, TheRestOfAWriteThePortCutsShortFollows)
{
    // Result 0 claims full success although bytes were left over, so an engine that trusted the
    // result instead of the written count would send half a command.
    for (uint32_t result : {0u, static_cast<uint32_t>(VQC_E_WRITE_INCOMPLETE)}) {
        SCOPED_TRACE(result);
        CSimComm comm;
        comm.State().Set("ident.model", "VQ-K710-LN");
        comm.State().Set("ident.serial", "K710LN0000042");
        // At most two bytes per write, so the three-byte command below needs two writes: two
        // bytes, then one.
        comm.TakeAtMost(2, result);
        Engine rapid(L"Rapidcore.dll", &comm);
        char name[260] = {};
        EXPECT_EQ(1, rapid.As<IRapidcoreEngine>()->Slot6(0x66, reinterpret_cast<uintptr_t>(name), 260));
        EXPECT_STREQ("VQ-K710-LN", name);
        // The pieces must join up to the exact command, with no byte lost or sent twice.
        EXPECT_EQ((std::vector<uint8_t>{0x1D, 0x49, 0x43}), comm.Written());

        // A second engine on the same port, which still cuts every write short.
        Engine ident(L"Identcore.dll", &comm);
        auto load = ident.Export<int(__stdcall*)(void*, int)>("Load");
        auto getValue = ident.Export<int(__stdcall*)(void*, const char*, uint32_t, char*, uint32_t)>("GetValue");
        ASSERT_EQ(1, load(ident.Handle(), 1));
        const std::string key = "PrinterSpec/Product/SerialNumber";
        char serial[64] = {};
        EXPECT_EQ(1, getValue(ident.Handle(), key.data(), static_cast<uint32_t>(key.size()), serial, sizeof serial));
        EXPECT_STREQ("K710LN0000042", serial);
    }
}

namespace {

// What the font print's job gathers for one font: its selection, a title line and the
// characters '!' to '~' in lines of `columns`.
std::string FontSample(int font, unsigned columns)
{
    // The font number goes out as a raw byte, not as a digit.
    std::string out = {0x1B, 'M', static_cast<char>(font)};
    // Font 0 is titled A and font 1 is B, so font 1 with 56 columns gives "Font B, 56 columns".
    out += std::string("Font ") + static_cast<char>('A' + font) + ", " + std::to_string(columns) + " columns\n";
    unsigned column = 0;
    // There are 94 characters in this range. With 42 columns they fill two whole lines and a third
    // of 10.
    for (char c = '!'; c <= '~'; ++c) {
        out += c;
        if (++column == columns) {
            out += '\n';
            column = 0;
        }
    }
    // Ends a last line that is not full. When the characters fill their lines exactly, the loop
    // has already written the line feed and a second one would add a blank line.
    if (column)
        out += '\n';
    return out;
}

}  // namespace

TEST(OutsideEngines, ProbecoreReceiptFontPrintSendsTheAreaTheFontSamplesAndACut)
{
    CSimComm comm;
    Engine e(L"Probecore.dll", &comm);
    IProbecoreEngine* p = e.As<IProbecoreEngine>();
    const char lf[] = "\n";
    // Slot3 starts a job, the calls after it gather its content, and Slot4 ends the job and sends
    // it in one go.
    EXPECT_EQ(1, p->Slot3());
    EXPECT_EQ(1, p->Slot9(512, 64));
    EXPECT_EQ(1, p->Slot5(reinterpret_cast<uintptr_t>(lf), 1));
    EXPECT_EQ(1, p->Slot6(1, 1));
    EXPECT_EQ(1, p->Slot7(0, 42, 5));
    EXPECT_EQ(1, p->Slot7(1, 56, 5));
    EXPECT_EQ(1, p->Slot10());
    // Nothing reaches the device before the job ends.
    EXPECT_TRUE(comm.Written().empty());
    EXPECT_EQ(1, p->Slot4(1));
    // The width 512 is 0x0200 and goes out low byte first, as 00 02. The explicit length of 7 is
    // needed because of the NUL among these bytes. The closing NUL is appended separately for the
    // same reason.
    std::string expected = std::string("\x1B@\x1DW\x00\x02\n", 7) + FontSample(0, 42) + FontSample(1, 56) +
                           "\x1DVB" + std::string(1, '\0');
    std::string written = Printable(comm.Written());
    EXPECT_EQ(expected, written);
    // The sample lines are as wide as the font's columns.
    EXPECT_NE(std::string::npos, written.find("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJ\n"));
}

TEST(OutsideEngines, ProbecoreSheetFontPrintReachesTheDeviceAndEjectsTheSheet)
{
    CSimComm comm;
    Engine e(L"Probecore.dll", &comm);
    IProbecoreEngine* p = e.As<IProbecoreEngine>();
    EXPECT_EQ(1, p->Slot3());
    // This call is what sets the job apart from the receipt job above; no printable area is given,
    // so no width command is expected.
    EXPECT_EQ(1, p->Slot11(0));
    EXPECT_EQ(1, p->Slot7(0, 24, 2));
    EXPECT_EQ(1, p->Slot7(1, 32, 2));
    EXPECT_EQ(1, p->Slot4(1));
    // The job ends with a form feed, where the receipt job ends with a cut.
    EXPECT_EQ("\x1B@" + FontSample(0, 24) + FontSample(1, 32) + "\x0C", Printable(comm.Written()));
}

TEST(OutsideEngines, ProbecoreJobThatCannotBePrintedSendsNothingAndAnswersTheFailure)
{
    struct Case {
        const char* what;
        std::function<int(IProbecoreEngine*)> step;
    } cases[] = {
        {"a font without columns", [](IProbecoreEngine* p) { return p->Slot7(0, 0, 5); }},
        {"a font the device lacks", [](IProbecoreEngine* p) { return p->Slot7(2, 42, 5); }},
        {"no printable area", [](IProbecoreEngine* p) { return p->Slot9(0, 64); }},
    };
    for (const Case& c : cases) {
        CSimComm comm;
        Engine e(L"Probecore.dll", &comm);
        IProbecoreEngine* p = e.As<IProbecoreEngine>();
        EXPECT_EQ(1, p->Slot3());
        // The bad step reports its failure at once, and the job remembers it.
        EXPECT_EQ(-5000, c.step(p)) << c.what;
        // A good step after the bad one is still accepted, but it does not repair the job.
        EXPECT_EQ(1, p->Slot7(1, 56, 5)) << c.what;
        // Ending the job reports the failure and drops everything gathered, so the device never
        // gets a partial print.
        EXPECT_EQ(-5000, p->Slot4(1)) << c.what;
        EXPECT_TRUE(comm.Written().empty()) << c.what;
    }
    // Outside a job nothing is gathered.
    CSimComm comm;
    Engine e(L"Probecore.dll", &comm);
    // Here no Slot3 came first, so there is no job to end.
    EXPECT_EQ(-5000, e.As<IProbecoreEngine>()->Slot4(1));
    EXPECT_TRUE(comm.Written().empty());
}

TEST(OutsideEngines, ProbecoreTestPageGoesToThePaperAskedForAndRestartsTheDevice)
{
    struct Case {
        // Both are as wide as a pointer, so a value such as 0x103 reaches the engine whole. It
        // must be checked before it is cut to a byte, or it would pass as paper 3.
        uintptr_t destination, pattern;
        int result;
    } cases[] = {
        {1, 2, 1}, {3, 2, 1}, {4, 2, 1}, {5, 2, 1},
        {2, 2, -5000},  // no such paper
        {0x103, 2, -5000},  // not a paper, even though its low byte is one
        {1, 1, -5000},  // no such pattern
    };
    for (const Case& c : cases) {
        CSimComm comm;
        Engine e(L"Probecore.dll", &comm);
        EXPECT_EQ(c.result, e.As<IProbecoreEngine>()->Slot12(c.destination, c.pattern)) << c.destination;
        if (c.result == 1) {
            // The destination is the last byte but one and the pattern is the last.
            EXPECT_EQ((std::vector<uint8_t>{0x1D, 0x28, 0x41, 0x02, 0x00, static_cast<uint8_t>(c.destination), 0x02}),
                      comm.Written());
            // The simulated device decoded the command and noted the paper as decimal text, so the
            // bytes were understood and not just sent.
            EXPECT_EQ(std::to_string(c.destination), comm.State().Get("testprint.paper"));
        } else {
            // A refused request must leave the port untouched.
            EXPECT_TRUE(comm.Written().empty()) << c.destination;
        }
    }
}

namespace {
// Shared between the reader, which reports through the callback, and the test; every access to
// seen takes the lock.
struct StatusLog {
    std::mutex lock;
    std::vector<uint32_t> seen;
};
void __stdcall OnStatus(uint32_t status, void* context)
{
    // The context is the log's address as given at registration, so the log must outlive the
    // registration.
    StatusLog* log = static_cast<StatusLog*>(context);
    std::lock_guard<std::mutex> l(log->lock);
    log->seen.push_back(status);
}
}  // namespace

TEST(OutsideEngines, AnnexcoreBarcodeReaderReportsAndReads)
{
    CSimComm comm;
    // The queue holds hexadecimal text: 31 32 33 0D are the four bytes "123" and a carriage
    // return.
    comm.State().Set("barcode.queue", "3132330D");
    Engine e(L"Annexcore.dll", &comm);
    IAnnexcoreEngine* a = e.As<IAnnexcoreEngine>();
    IBarcodeReader* reader = nullptr;
    ASSERT_EQ(1, a->Slot3(1, reinterpret_cast<uintptr_t>(&reader)));
    ASSERT_NE(nullptr, reader);
    EXPECT_EQ(1, reader->Open());

    StatusLog log;
    EXPECT_EQ(1, reader->RegisterStatusCallback(OnStatus, &log));
    // Waits for the first report for up to 50 times 50 ms, about 2.5 seconds. The lock is released
    // before each sleep so that the callback can get in.
    for (int i = 0; i < 50; ++i) {
        {
            std::lock_guard<std::mutex> l(log.lock);
            if (!log.seen.empty())
                break;
        }
        Sleep(50);
    }
    // Unregistering comes before the count is taken, so that the number noted below is final.
    EXPECT_EQ(1, reader->UnregisterStatusCallback());
    size_t calls;
    {
        std::lock_guard<std::mutex> l(log.lock);
        ASSERT_FALSE(log.seen.empty());
        // The status word is interpreted by the reader itself; the test relies on no bit values.
        EXPECT_TRUE(reader->IsConnected(log.seen[0]));
        EXPECT_TRUE(reader->IsDataWaiting(log.seen[0]));
        calls = log.seen.size();
    }

    uint8_t small[2];
    uint32_t count = 0;
    // A buffer that is too small takes nothing from the queue: the count tells the 4 bytes needed,
    // and the next read still gets all of them.
    EXPECT_EQ(-5001, reader->Read(small, sizeof small, &count, 0));
    EXPECT_EQ(4u, count);
    uint8_t buffer[16];
    EXPECT_EQ(1, reader->Read(buffer, sizeof buffer, &count, 0));
    EXPECT_EQ("123\r", std::string(reinterpret_cast<char*>(buffer), count));

    Sleep(300);  // no callback after unregistering
    {
        std::lock_guard<std::mutex> l(log.lock);
        // The same count after the pause shows that no report came in after unregistering.
        EXPECT_EQ(calls, log.seen.size());
    }
    EXPECT_EQ(1, a->Slot4(1));
}
