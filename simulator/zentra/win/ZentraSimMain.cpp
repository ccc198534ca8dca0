// ZentraSim.exe PORT [firmware text]: a simulated Zentra reader answering on a serial port
// (for example COM2, the other end of a port pair) until the program is ended.
#include "SerialFrontEnd.h"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ZentraSim PORT [firmware text]\n");
        return 2;
    }
    zentra::ZentraReader reader;
    if (argc > 2) {
        std::wstring w = argv[2];
        reader.firmwareText.assign(w.begin(), w.end());
    }
    zentra::SerialFrontEnd frontEnd(reader);
    if (!frontEnd.Start(std::wstring(L"\\\\.\\") + argv[1])) {
        std::fprintf(stderr, "ZentraSim: cannot open the port\n");
        return 1;
    }
    for (;;) Sleep(1000);
}
