/*
 * Declares the call surfaces through which the program and its plug-ins reach the outside engines.
 * A caller asks IEngineManager::GetManager for an engine id and turns the result into the matching
 * interface here with ManagerCast, which changes only the pointer's type. Nothing checks that id
 * and interface agree, so a mismatch calls through the wrong slots. Slots follow declaration
 * order, so inserting or reordering a method breaks callers that are already built.
 */
#pragma once
// Managers of the maker's outside engines. Each operation forwards to the engine and returns
// its result, or -5002 when there is no engine.
#include "services/IEngineManager.h"

#include <cstdint>
#include <string>

// Its own operations begin at slot 3, after the destructor and the callback pair of the base. Keys
// and values travel as std::string references, so caller and implementation must share the same
// library layout of that class.
class IDeviceInfoManager : public IManagerBase {
public:
    virtual int GetJOSNParser(uint32_t a, uint32_t b) = 0;
    virtual int Load() = 0;
    virtual int Unload() = 0;
    virtual int IsLoad() = 0;
    virtual int GetCommand(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f) = 0;
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int SetDeviceInfo(uint32_t a) = 0;
    // GetValue takes its buffer size by value and so has no way to hand back a needed size; the
    // length of a value comes from here.
    virtual int GetValueLength(const std::string& key, uint32_t* length) = 0;
    virtual int GetIntValue(const std::string& key, int* value) = 0;
    virtual int GetValue(const std::string& key, char* buffer, uint32_t size) = 0;
    virtual int SetBlockData(const std::string& a, const std::string& b, uint32_t c, uint32_t d, uint32_t e) = 0;
    virtual int GetBlockData(const std::string& a, const std::string& b, uint32_t c, uint32_t d, uint32_t e, uint8_t f) = 0;
    virtual int DeleteBlockData(const std::string& a, const std::string& b) = 0;
    virtual int GetBlockDataInfo(uint32_t a) = 0;
    virtual int SetLoadOption(bool option) = 0;
    virtual int SetValue(const std::string& key, const std::string& value, uint32_t c) = 0;
};

class IDMManager : public IManagerBase {
public:
    virtual int InitializeDM() = 0;
    virtual int GetStatus(uint32_t a) = 0;
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int SetMemorySwitch(uint32_t a, uint32_t b) = 0;
    virtual int GetCommand(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) = 0;
    virtual int RunTest(uint32_t a, uint32_t b, uint32_t c) = 0;
};

// Operations are named by their slots; the engine slot each forwards to is noted.
class IRealTimeCmdManager : public IManagerBase {
public:
    // Operation and engine numbers part after this one, so go by the noted slot and not by the
    // name.
    virtual int Op3(uintptr_t a) = 0;                               // engine slot 3
    // With 0 this cancels waits, as engine slot 5 does.
    virtual int Op4(uintptr_t a) = 0;                               // engine slot 5
    // Reads one real-time status byte when given the status function, the address of the byte and
    // 0.
    virtual int Op5(uintptr_t a, uintptr_t b, uintptr_t c) = 0;     // engine slot 7
    // Op6(0x66, buffer, size) reads the printer's name as UTF-8.
    virtual int Op6(uintptr_t a, uintptr_t b, uintptr_t c) = 0;     // engine slot 6
    // Brackets a barcode-reader access: Op7(2, 0) before it and Op7(1, 0) after it.
    virtual int Op7(uintptr_t a, uintptr_t b) = 0;                  // engine slot 4
};

class IPrinterStatusManager : public IManagerBase {
public:
    virtual int Op3(uintptr_t a, uintptr_t b) = 0;
    virtual int Op4(uintptr_t a, uintptr_t b) = 0;
};

// The argument counts 2, 1, 1 and 6 line up with slots 3 to 6 of IAnnexcoreEngine, where slot 3
// hands out the barcode reader and slot 4 gives it back.
class IPeripheralEquipmentManager : public IManagerBase {
public:
    virtual int Op3(uintptr_t a, uintptr_t b) = 0;
    virtual int Op4(uintptr_t a) = 0;
    virtual int Op5(uintptr_t a) = 0;
    virtual int Op6(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e, uintptr_t f) = 0;
};

// No base interface: slot 1 is its first operation.
class IPrinterTestManager {
public:
    // With no callback pair in front, a pointer to this manager must be cast before use:
    // RegisterCallback called through IManagerBase would land on Op1.
    virtual ~IPrinterTestManager() {}
    // A font print in engine slots 3, 9, 5, 6, 11, 7, 10, 4 is here Op1, Op7, Op3, Op4, Op9, Op5,
    // Op8 and last Op2(1), which returns the print's result.
    virtual int Op1() = 0;                                          // engine slot 3
    virtual int Op2(uintptr_t a) = 0;                               // 4
    virtual int Op3(uintptr_t a, uintptr_t b) = 0;                  // 5
    virtual int Op4(uintptr_t a, uintptr_t b) = 0;                  // 6
    virtual int Op5(uintptr_t a, uintptr_t b, uintptr_t c) = 0;     // 7
    virtual int Op6(uintptr_t a) = 0;                               // 8
    virtual int Op7(uintptr_t a, uintptr_t b) = 0;                  // 9
    virtual int Op8() = 0;                                          // 10
    virtual int Op9(uintptr_t a) = 0;                               // 11
    virtual int Op10(uintptr_t a, uintptr_t b) = 0;                 // 12
    virtual int Op11(uintptr_t a, uintptr_t b) = 0;                 // 13
    // Up to Op11 the engine slot is the operation's number plus 2; these last two cross over, Op12
    // going to 15 and Op13 to 14.
    virtual int Op12(uintptr_t a) = 0;                              // 15
    virtual int Op13(uintptr_t a, uintptr_t b) = 0;                 // 14
};
