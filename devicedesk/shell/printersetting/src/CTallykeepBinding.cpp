/*
 * Loads the library, looks up its functions and makes a handle from the communication object;
 * after a failed Bind, GetPrinterInformation answers -24. Bind first undoes an earlier binding and
 * the destructor undoes the last one, so a handle is finalized once, before its module is freed.
 */
#include "printersetting/CTallykeepBinding.h"

#include <type_traits>

namespace {
const int kNotBound = -24;
}

CTallykeepBinding::~CTallykeepBinding()
{
    Unbind();
}

int CTallykeepBinding::Bind(CVQCEx* comm)
{
    Unbind();
    module_ = ::LoadLibraryW(L"Tallykeep.dll");
    if (!module_)
        return kNotBound;
    auto fetch = [this](const char* name, auto& fn) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
            reinterpret_cast<void*>(::GetProcAddress(module_, name)));
        return fn != nullptr;
    };
    bool all = fetch("Initialize", initialize_);
    // The lookup stands left of &&, so it runs even after a function was missing. GetPrinterInfo
    // does not count towards the result.
    all = fetch("Finalize", finalize_) && all;
    all = fetch("RegisterCallback", registerCallback_) && all;
    all = fetch("UnregisterCallback", unregisterCallback_) && all;
    all = fetch("GetPrinterInformation", getPrinterInformation_) && all;
    all = fetch("GetPrinterName", getPrinterName_) && all;
    all = fetch("GetDeviceID", getDeviceId_) && all;
    fetch("GetPrinterInfo", getPrinterInfo_);
    if (!all) {
        getPrinterInformation_ = nullptr;
        finalize_ = nullptr;
        return kNotBound;
    }
    handle_ = initialize_(comm);
    if (!handle_) {
        getPrinterInformation_ = nullptr;
        return kNotBound;
    }
    return 0;
}

void CTallykeepBinding::Unbind()
{
    // The handle goes first, because finalize_ points into the module that FreeLibrary may unload.
    if (finalize_ && handle_)
        finalize_(&handle_);
    handle_ = nullptr;
    if (module_)
        ::FreeLibrary(module_);
    module_ = nullptr;
    initialize_ = nullptr;
    finalize_ = nullptr;
    registerCallback_ = nullptr;
    unregisterCallback_ = nullptr;
    getPrinterInformation_ = nullptr;
    getPrinterName_ = nullptr;
    getDeviceId_ = nullptr;
    getPrinterInfo_ = nullptr;
}

int CTallykeepBinding::GetPrinterInformation(PrinterInformationRequest* request)
{
    if (!getPrinterInformation_)
        return kNotBound;
    return getPrinterInformation_(handle_, request, 0);
}
