#pragma once
// Engine managers for tests: each answers from a table that the test fills and records the
// calls it got, in order.
#include "services/ISettingManagers.h"

#include <map>
#include <string>
#include <vector>

namespace tunepaneltest {

class FakeCustomize : public ICustomizeValueManager {
public:
    int RegisterCallback(ENGINE_CALLBACK, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int Set(const CustomizeValueEntry*, uint32_t) override { return 1; }
    int SetSP(const CustomizeValueEntry*, uint32_t) override { return 1; }
    int Get(uint8_t number, uint16_t* value) override;
    int GetPrintStartPosition(int* position) override;
    int GetSP(uint8_t number, uint16_t* value) override;
    int IsSupport(uint8_t) override { return 1; }
    int IsSupportSP(uint8_t) override { return 1; }
    // Answers with the bytes {type, number, value low, value high}.
    int GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize) override;

    std::map<int, uint16_t> values;      // customize values
    std::map<int, uint16_t> spValues;
    std::map<std::string, int> failures; // "cv118", "sp2", "cmd128", "psp" -> result
    int position = 3;
    std::vector<std::string> calls;
};

class FakeSwitches : public IMemorySwitchManager {
public:
    int RegisterCallback(ENGINE_CALLBACK, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int Set(const MemorySwitchRecord*, uint32_t) override { return 1; }
    int Get(uint8_t number, uint8_t bits[8]) override;
    // Answers with the records' bytes.
    int GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) override;

    std::map<int, std::vector<uint8_t>> switches;  // number -> bits[0..7]
    std::map<int, int> failures;                   // number (0: GetCommand) -> result
    std::vector<std::string> calls;
};

} // namespace tunepaneltest
