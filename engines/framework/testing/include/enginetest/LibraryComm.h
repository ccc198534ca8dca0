/*
 * Hands an engine's reads, writes, purges, locks and flow or recovery calls to a loaded library
 * object and returns its result codes and byte counts untouched. The engine therefore meets the
 * library's own errors, short writes and time-outs. Callback registration and the driver name
 * lookup stop here and answer with a fixed failure.
 */
#pragma once
// The communication interface that the engines get, over VQComm.dll loaded by name: device
// traffic goes to the library (and the simulated device behind it) unchanged.
#include "comminterface/IVQComm.h"
#include "testkit/VQCommLibrary.h"

#include <cstring>
#include <string>

class LibraryComm : public IVQCommEx {
public:
    explicit LibraryComm(vqtest::VQCommLibrary& library) : m_lib(library) {}

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) override
    {
        return m_lib.Read(buffer, size, got, timeoutMs);
    }
    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs) override
    {
        return m_lib.Write(buffer, size, written, timeoutMs);
    }
    uint32_t Purge() override { return m_lib.Purge(); }
    uint32_t Lock() override { return m_lib.Lock(); }
    uint32_t Unlock() override { return m_lib.Unlock(); }
    uint32_t SetFlowCtrlForced(uint32_t value) override { return m_lib.SetFlowCtrlForced(value); }
    uint32_t RecoverySending() override { return m_lib.RecoverySending(); }
    uint32_t RegistReciveDataCallBack(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return VQC_E_NOT_BOUND; }
    uint32_t UnregistReciveDataCallBack(uint32_t) override { return VQC_E_NOT_BOUND; }
    bool GetPrinterDriverName(const std::wstring&, wchar_t out[260]) override
    {
        // Blanks all 260 wide characters, so a caller that ignores the false result reads an empty
        // string.
        std::memset(out, 0, 260 * sizeof(wchar_t));
        return false;
    }

private:
    // Held by reference and not owned, so the library object must outlive this one.
    vqtest::VQCommLibrary& m_lib;
};
