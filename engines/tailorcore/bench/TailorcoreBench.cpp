// Benchmark: Tailorcore.dll against the simulated device through VQComm.dll. Reports the median
// time of one Get and of one ModeIn/ModeOut pair, and how far each lies above the waits the
// engine itself makes (50 ms between sending and reading). Not a test: it asserts nothing.
//
//   build/wine-run build/bench/tailorcore_bench.exe [rounds]
#include "engine/EngineResult.h"
#include "enginetest/LibraryComm.h"
#include "tailorcore/ITailorcore.h"
#include "testkit/BenchTiming.h"
#include "testkit/CommSandbox.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using testkit::Median;
using testkit::NowMs;

namespace {

const double kFixedWaitMs = 50.0;  // the engine's pause before its first read

template <typename T>
T Proc(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void Report(const char* what, const std::vector<double>& times, double fixedWaitMs, const std::vector<double>& bare)
{
    const double median = Median(times);
    const double bareMedian = Median(bare);
    std::printf("%-18s median %8.3f ms  fixed waits %5.1f ms  above them %7.3f ms"
                "  (library and device alone %7.3f ms, engine %7.3f ms; %u rounds)\n",
                what, median, fixedWaitMs, median - fixedWaitMs, bareMedian - fixedWaitMs, median - bareMedian,
                static_cast<unsigned>(times.size()));
}

// The same traffic by hand, straight on the library: purge, write, and for a reply the same
// pause and one read. What it takes above the pause is the library's and the device's share.
double Bare(vqtest::VQCommLibrary& lib, const std::vector<uint8_t>& command, bool reply)
{
    static std::vector<uint8_t> buffer(0x100FF);
    const double t0 = NowMs();
    lib.Purge();
    uint32_t written = 0, got = 0;
    lib.Write(command.data(), static_cast<uint32_t>(command.size()), &written, 100);
    if (reply) {
        Sleep(50);
        lib.Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &got, 100);
    }
    return NowMs() - t0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;

    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=0\r\n");  // the restart after ModeOut is immediate
    SetEnvironmentVariableW(L"VQCOMM_WIRELOG", nullptr);  // no wire log: it is not part of the cost
    vqtest::VQCommLibrary library;
    if (!library.Loaded() || library.OpenPort() != 0) {
        std::fprintf(stderr, "VQComm.dll could not be loaded or its port opened\n");
        return 1;
    }
    LibraryComm comm(library);
    HMODULE module = LoadLibraryW(L"Tailorcore.dll");
    if (!module) {
        std::fprintf(stderr, "Tailorcore.dll could not be loaded\n");
        return 1;
    }
    auto initialize = Proc<TAILORCORE_INITIALIZE>(module, "Initialize");
    auto finalize = Proc<TAILORCORE_FINALIZE>(module, "Finalize");
    auto get = Proc<TAILORCORE_GET>(module, "Get");
    auto modeIn = Proc<TAILORCORE_MODE>(module, "ModeIn");
    auto modeOut = Proc<TAILORCORE_MODE>(module, "ModeOut");
    if (!initialize || !finalize || !get || !modeIn || !modeOut) {
        std::fprintf(stderr, "Tailorcore.dll lacks an export\n");
        return 1;
    }
    timeBeginPeriod(1);
    ITailorcore* h = initialize(&comm);

    const std::vector<uint8_t> getCommand{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77};
    const std::vector<uint8_t> inCommand{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E};
    const std::vector<uint8_t> outCommand{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};
    std::vector<double> gets, pairs, bareGets, barePairs;
    int failures = 0;
    // Engine and bare rounds take turns, so that both see the same conditions.
    for (int i = 0; i < rounds; ++i) {
        bareGets.push_back(Bare(library, getCommand, true));
        uint16_t value = 0;
        const double t0 = NowMs();
        const int r = get(h, 119, &value);
        gets.push_back(NowMs() - t0);
        failures += r != ENG_OK;
    }
    for (int i = 0; i < rounds; ++i) {
        barePairs.push_back(Bare(library, inCommand, true) + Bare(library, outCommand, false));
        const double t0 = NowMs();
        const int in = modeIn(h);
        const int out = modeOut(h);
        pairs.push_back(NowMs() - t0);
        failures += (in != ENG_OK) + (out != ENG_OK);
    }

    finalize(&h);
    timeEndPeriod(1);
    FreeLibrary(module);

    std::printf("Tailorcore.dll through VQComm.dll on the simulated device\n");
    Report("Get", gets, kFixedWaitMs, bareGets);
    Report("ModeIn + ModeOut", pairs, kFixedWaitMs, barePairs);
    if (failures) {
        std::printf("%d operations failed\n", failures);
        return 1;
    }
    return 0;
}
