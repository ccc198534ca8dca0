#pragma once
// The one communication object of the program: the library binding (VQC), the view handed to
// engines and pages (IVQCommEx) and the registration of the raw-status callback. Its memory
// layout is read in place by the plug-ins: 220 bytes, the IVQCommEx view at +200.
#include "VQC.h"
#include "comminterface/IVQComm.h"

#include <string>

class CVQCEx : public VQC, public IVQCommEx {
public:
    CVQCEx();
    ~CVQCEx() override;

    // Declared first: they follow the VQC operations in the object's own table.
    virtual uint32_t RegistRawStatusCallBack(VQC_RAWSTATUS_PROC callback, void* context);
    virtual uint32_t UnregistRawStatusCallback();

    uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* got, uint32_t timeoutMs) override;
    uint32_t Write(const uint8_t* buffer, uint32_t size, uint32_t* written, uint32_t timeoutMs) override;
    uint32_t Purge() override;
    uint32_t Lock() override;
    uint32_t Unlock() override;
    uint32_t SetFlowCtrlForced(uint32_t value) override;
    uint32_t RecoverySending() override;
    uint32_t RegistReciveDataCallBack(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) override;
    uint32_t UnregistReciveDataCallBack(uint32_t a1) override;
    // The driver name of a Windows printer queue, through the spooler.
    bool GetPrinterDriverName(const std::wstring& queueName, wchar_t out[260]) override;

    // The view of this object that engines and pages get.
    IVQCommEx* CommEx() { return this; }

private:
    friend struct CVQCExLayout;
    PFN_VQC_RegistRawStatusCallBack m_registRawStatus;
    PFN_VQC_UnregistRawStatusCallback m_unregistRawStatus;
    PFN_VQC_RegistReciveDataCallBack m_registReciveData;
    PFN_VQC_UnregistReciveDataCallBack m_unregistReciveData;
};

// The layout the plug-ins rely on.
struct CVQCExLayout {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(sizeof(VQC) == 200, "VQC: table pointer, module, 48 functions");
    static_assert(offsetof(VQC, m_module) == 4, "module handle at 4");
    static_assert(offsetof(VQC, m_fn) == 8, "functions from 8");
    static_assert(sizeof(CVQCEx) == 220, "CVQCEx is 220 bytes");
    static_assert(offsetof(CVQCEx, m_registRawStatus) == 204, "RegistRawStatusCallBack at 204");
    static_assert(offsetof(CVQCEx, m_unregistRawStatus) == 208, "UnregistRawStatusCallback at 208");
    static_assert(offsetof(CVQCEx, m_registReciveData) == 212, "RegistReciveDataCallBack at 212");
    static_assert(offsetof(CVQCEx, m_unregistReciveData) == 216, "UnregistReciveDataCallBack at 216");
#pragma GCC diagnostic pop
};
