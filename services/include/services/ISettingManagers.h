/*
 * Abstract interfaces through which callers reach four setting engines without seeing the engine
 * classes. Status comes back as the int result, while values that are read go through
 * caller-supplied pointers, so a result must be checked before its output is used. The methods are
 * pure virtual and called by slot, so reordering them breaks callers that are not rebuilt.
 */
#pragma once
// Managers of the setting engines. Each operation forwards to the engine and returns its
// result unchanged, or -5002 when there is no engine.
#include "dipcore/MemorySwitchRecord.h"
#include "engine/CustomizeValueEntry.h"
#include "polishcore/LogoExtendedPair.h"
#include "polishcore/LogoRecord.h"
#include "services/IEngineManager.h"
#include "shearcore/CheckReadResult.h"

#include <cstdint>

class ICustomizeValueManager : public IManagerBase {
public:
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int Set(const CustomizeValueEntry* entries, uint32_t count) = 0;
    virtual int SetSP(const CustomizeValueEntry* entries, uint32_t count) = 0;
    // number is 8 bits wide: 256 would arrive as 0, so check wider values before the call.
    virtual int Get(uint8_t number, uint16_t* value) = 0;
    virtual int GetPrintStartPosition(int* position) = 0;
    virtual int GetSP(uint8_t number, uint16_t* value) = 0;
    // Without an engine this gives -5002, which is non-zero and so counts as true in a bare
    // condition.
    virtual int IsSupport(uint8_t number) = 0;
    virtual int IsSupportSP(uint8_t number) = 0;
    // value is signed here but unsigned in Get: 0xFFFF read there becomes -1 here, with the same
    // 16 bits.
    virtual int GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize) = 0;
};

class IMemorySwitchManager : public IManagerBase {
public:
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int Set(const MemorySwitchRecord* records, uint32_t count) = 0;
    // The [8] is not enforced, since the parameter is a plain pointer; the caller must provide
    // eight bytes.
    virtual int Get(uint8_t number, uint8_t bits[8]) = 0;
    virtual int GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) = 0;
};

class ICutPaperCtrlManager : public IManagerBase {
public:
    virtual int GetFn32Value(uint8_t* value) = 0;
    virtual int SetFn48Value(uint8_t value) = 0;
    virtual int ReadCheck(uint8_t mode, CheckReadResult* out) = 0;
    virtual int Reserved(uint32_t arg) = 0;
    virtual int SendCheckPaperC() = 0;
    virtual int SelectSheet(uint8_t sheet) = 0;
    virtual int SendFn81() = 0;
    virtual int SendFn82() = 0;
    virtual int SendFn83() = 0;
    virtual int SendFn84() = 0;
    virtual int SetFn85Value(uint8_t value) = 0;
    virtual int SelectPaperType(uint8_t type) = 0;
    virtual int SendFormFeed() = 0;
    virtual int SetReadMode(int mode) = 0;
};

class IReceiptEnhanceManager : public IManagerBase {
public:
    virtual int CancelLogo(int kind) = 0;
    virtual int GetLogo(LogoRecord* record) = 0;
    virtual int SetLogo(const LogoRecord* record) = 0;
    virtual int GetLogoExtended(LogoExtendedPair* pairs, uint32_t count) = 0;
    virtual int SetLogoExtended(const LogoExtendedPair* pairs, uint32_t count) = 0;
    // data is untyped, so the compiler cannot check that it matches type and count.
    virtual int GetCommand(uint8_t type, const void* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) = 0;
};
