// FS ( E: the top and bottom logos and the extended logo settings.
//   60 02 c "CLR"   cancels the top logo (c '0'), the bottom logo ('1') or the extended settings ('2')
//   61 02 c         answers '7', 'H', '2', c, then for a stored logo '2', its two key codes, its
//                   alignment character and for the top logo its count in decimal; for c '2' the
//                   five extended values ('0' or '1'); NUL. A logo not stored answers '2', c alone.
//   62 02 k1 k2 a n stores the top logo; 63 02 k1 k2 a the bottom logo
//   64 02 (item value)... stores extended settings (items '0', '@', 'A', 'B', 'C')
// Keys: "logo.top", "logo.bottom" (two hex digits for each of k1, k2, a[, n]) and "logo.ext.<item>".
#include "handlers/Handlers.h"

#include "simulator/SimDevice.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vqsim {

namespace {

const uint8_t kItems[] = {0x30, 0x40, 0x41, 0x42, 0x43};

std::string Hex(const uint8_t* p, size_t n)
{
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

std::vector<uint8_t> Unhex(const std::string& s)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::strtoul(s.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

std::string ExtKey(uint8_t item)
{
    char b[16];
    std::snprintf(b, sizeof b, "logo.ext.%02X", item);
    return b;
}

void AnswerQuery(uint8_t selector, SimDevice& device)
{
    SimState& state = device.State();
    std::string text = {0x32, static_cast<char>(selector)};
    if (selector == 0x32) {
        text += '2';
        for (uint8_t item : kItems)
            text += state.Get(ExtKey(item), "0").substr(0, 1);
    } else {
        const std::vector<uint8_t> logo = Unhex(state.Get(selector == 0x30 ? "logo.top" : "logo.bottom"));
        if (logo.size() >= 3) {
            text += '2';
            text.append(logo.begin(), logo.begin() + 3);
            if (selector == 0x30 && logo.size() >= 4)
                text += std::to_string(logo[3]);
        }
    }
    device.QueueTextReply(0x48, text);
}

}  // namespace

size_t ReceiptEnhanceHandler::Take(const uint8_t* bytes, size_t size, SimDevice& device)
{
    static const uint8_t kHeader[] = {0x1C, 0x28, 0x45};
    size_t body = 0, bodySize = 0;
    const size_t n = MatchLengthFrame(bytes, size, kHeader, sizeof kHeader, &body, &bodySize);
    if (n == 0 || n == kNeedMore)
        return n;
    // function, 0x02, then the arguments
    if (bodySize < 2 || bytes[body + 1] != 0x02)
        return n;
    const uint8_t function = bytes[body];
    const uint8_t* args = bytes + body + 2;
    const size_t argc = bodySize - 2;
    SimState& state = device.State();
    switch (function) {
    case 60:
        if (argc == 4 && args[1] == 'C' && args[2] == 'L' && args[3] == 'R') {
            if (args[0] == 0x30)
                state.Erase("logo.top");
            else if (args[0] == 0x31)
                state.Erase("logo.bottom");
            else if (args[0] == 0x32)
                for (uint8_t item : kItems)
                    state.Erase(ExtKey(item));
        }
        break;
    case 61:
        if (argc == 1 && args[0] >= 0x30 && args[0] <= 0x32)
            AnswerQuery(args[0], device);
        break;
    case 62:
        if (argc == 4)
            state.Set("logo.top", Hex(args, 4));
        break;
    case 63:
        if (argc == 3)
            state.Set("logo.bottom", Hex(args, 3));
        break;
    case 64:
        for (size_t i = 0; i + 1 < argc; i += 2)
            state.Set(ExtKey(args[i]), std::string(1, static_cast<char>(args[i + 1])));
        break;
    default:
        break;
    }
    return n;
}

}  // namespace vqsim
