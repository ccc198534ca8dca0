#pragma once
// The device communication interfaces of the one communication object.
// Slot order is part of the contract with engines and plug-ins: keep declaration order.
#include <cstdint>
#include <string>

// Communication results: 0 success, 0x80000000 plus a number a failure.
enum : uint32_t {
    VQC_OK                 = 0,
    VQC_E_NOT_BOUND        = 0x80000000u, // function or library missing
    VQC_E_TIMEOUT          = 0x80000003u, // nothing within the time
    VQC_E_WRITE_INCOMPLETE = 0x80000007u, // written count says how much went
    VQC_E_PORT_IN_USE      = 0x8000000Bu, // port held by another program
    VQC_E_BAD_ARGUMENT     = 0x8000000Cu,
    VQC_E_NO_DATA          = 0x8000000Du, // no data yet
};

// Read, write and port control.
class IVQComm {
public:
    virtual ~IVQComm() {}
    virtual uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) = 0;
    virtual uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs) = 0;
    virtual uint32_t Purge() = 0;
    virtual uint32_t Lock() = 0;
    virtual uint32_t Unlock() = 0;
    virtual uint32_t SetFlowCtrlForced(uint32_t value) = 0;
    virtual uint32_t RecoverySending() = 0;
};

// The view of the communication object handed to engines and pages.
class IVQCommEx {
public:
    virtual ~IVQCommEx() {}
    virtual uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) = 0;
    virtual uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs) = 0;
    virtual uint32_t Purge() = 0;
    virtual uint32_t Lock() = 0;
    virtual uint32_t Unlock() = 0;
    virtual uint32_t SetFlowCtrlForced(uint32_t value) = 0;
    virtual uint32_t RecoverySending() = 0;
    virtual uint32_t RegistReciveDataCallBack(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) = 0;
    virtual uint32_t UnregistReciveDataCallBack(uint32_t a1) = 0;
    virtual bool GetPrinterDriverName(const std::wstring& queueName, wchar_t out[260]) = 0;
};
