#pragma once
// The binding of the communication library VQComm.dll: the module and its 48 functions, and
// the port operations over them (read, write, port control, open, close, status).
#include "VQCFunctionTable.h"
#include "comminterface/IVQComm.h"

#include <windows.h>

class VQC : public IVQComm {
public:
    VQC();
    ~VQC() override;

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) override;
    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs) override;
    uint32_t Purge() override;
    uint32_t Lock() override;
    uint32_t Unlock() override;
    uint32_t SetFlowCtrlForced(uint32_t value) override;
    uint32_t RecoverySending() override;
    virtual uint32_t Open(uint32_t mode);
    virtual uint32_t Close();
    virtual uint32_t GetStatus(uint32_t* status);
    virtual uint32_t Reset();
    virtual uint32_t SetDisableOffOffline();
    virtual uint32_t SetResponseACK(uint32_t value);

    // Loads VQComm.dll by its bare name and fetches all 48 functions: 0, or 0x80000000 when the
    // library is missing or lacks a function (then it is freed and nothing stays bound).
    uint32_t Load();

    HMODULE Module() const { return m_module; }
    const VQCFunctionTable& Functions() const { return m_fn; }

private:
    VQC(const VQC&) = delete;
    VQC& operator=(const VQC&) = delete;

    void Unbind();
    friend struct CVQCExLayout;

protected:
    HMODULE m_module;
    VQCFunctionTable m_fn;
};
