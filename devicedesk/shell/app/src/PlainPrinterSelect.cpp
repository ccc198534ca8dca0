// A stand-in for the printer-selection dialog in a build without it: instead of asking, it
// takes the library's first port whose device is a known model, tests it and opens it.
// The search, test, store and open operations are the dialog's.
#include "CConnectionManager.h"
#include "CVQCEx.h"
#include "services/IModelInfo.h"
#include "shellapp/PrinterSelect.h"

#include <cstring>
#include <vector>

namespace {

// Keeps the outcome in host_, its own copy of the caller's block, so the choice is seen through
// HostData() and not in the block passed in. The comm object is used but not owned, and has to
// outlive this one.
class PlainPrinterSelect : public IPrinterSelect {
public:
    PlainPrinterSelect(const HostDataBlock& host, const PrinterChoiceServices& services)
        : host_(std::make_unique<HostDataBlock>(host)), services_(services)
    {
        // Forget any port carried over from the caller's block, so that a cancelled search leaves
        // no port chosen.
        host_->interfaceType = 0;
        std::memset(&host_->port, 0, sizeof host_->port);
    }

    HostDataBlock& HostData() override { return *host_; }
    void SetDriverNameFilter(const std::wstring&) override {}
    void SetPrinterNameFilter(const std::wstring&) override {}

    INT_PTR DoModal(HWND) override
    {
        CVQCEx* comm = services_.comm;
        if (!comm || !comm->Module())
            return IDCANCEL;
        uint32_t count = 0;
        // The first call passes no buffer and only asks for the number of ports; the second fills
        // the records.
        comm->Functions().VQC_EnumPort(nullptr, 0, &count, 0);
        if (count == 0 || count > 1024)
            return IDCANCEL;
        std::vector<PortRecord> records(count);
        std::memset(records.data(), 0, records.size() * sizeof(PortRecord));
        std::vector<PortRecord*> pointers;
        // The library takes an array of pointers to records. The vector already has its full size,
        // so these addresses stay valid.
        for (PortRecord& r : records)
            pointers.push_back(&r);
        if (comm->Functions().VQC_EnumPort(pointers.data(), count, &count, 0) != 0)
            return IDCANCEL;
        // The second call may change count, so the loop is also bounded by the records really
        // allocated.
        for (uint32_t i = 0; i < count && i < records.size(); ++i) {
            PortRecord& record = records[i];
            // Without a model service no port is filtered out, and the first one that passes the
            // test is taken.
            if (services_.modelInfo && !services_.modelInfo->IsModelAvailable(record.deviceName))
                continue;
            if (services_.modelInfo)
                services_.modelInfo->SelectModel(record.deviceName);
            // Zero means the port answered; any other result moves on to the next record.
            lastTest_ = services_.connection ? services_.connection->TestConnection(&record, false) : TestPort(&record);
            if (lastTest_ != 0)
                continue;
            // Opening comes before storing because the library calls get the record through a
            // non-const pointer: host_ then receives the record as they left it.
            OpenChosenPort(&record);
            StoreChosenPort(&record);
            return IDOK;
        }
        return IDCANCEL;
    }

    PortRecord* FindPortRecord(const wchar_t*) override { return nullptr; }

    void StoreChosenPort(const PortRecord* record) override
    {
        if (!record)
            return;
        // The whole record is copied, as DoModal's records are gone once it returns. The kind must
        // match exactly, including case; an unknown one leaves interfaceType as it was.
        host_->port = *record;
        std::wstring kind(record->portKind);
        if (kind == L"COM")
            host_->interfaceType = 1;
        else if (kind == L"LPT")
            host_->interfaceType = 2;
        else if (kind == L"USB")
            host_->interfaceType = 3;
        else if (kind == L"NET")
            host_->interfaceType = 4;
        else if (kind == L"BT")
            host_->interfaceType = 5;
    }

    uint32_t TestPort(const PortRecord* record) override
    {
        if (!record)
            return 0x80000001u;
        CVQCEx* comm = services_.comm;
        // Test a copy: the caller's record is const, while the library takes a writable one.
        PortRecord tested = *record;
        lastTest_ = comm && comm->Module() ? comm->Functions().VQC_CommunicationTest(&tested) : 0x80000000u;
        return lastTest_;
    }

    uint32_t OpenChosenPort(PortRecord* record) override
    {
        if (!record)
            return 0x80000001u;
        CVQCEx* comm = services_.comm;
        if (!comm || !comm->Module())
            return 0x80000000u;
        uint32_t r = comm->Functions().VQC_SetPort(record);
        if (r != 0)
            return r;
        r = comm->Functions().VQC_GetPort(record);
        if (r != 0)
            return r;
        r = comm->Functions().VQC_Open(1);
        // Result 0x80000002 from the open call does not end the sequence; initialization still
        // runs and its result is returned.
        if (r != 0 && r != 0x80000002u)
            return r;
        return comm->Functions().VQC_Initialize();
    }

    bool GetSelectedQueueName(wchar_t* out) override
    {
        // The buffer must hold 260 characters, since all of them are cleared.
        if (out)
            std::memset(out, 0, 260 * sizeof(wchar_t));
        return false;
    }

    uint32_t LastTestResult() const override { return lastTest_; }

private:
    std::unique_ptr<HostDataBlock> host_;
    PrinterChoiceServices services_;
    // The same value TestPort gives when the library is not loaded, so before a test has run the
    // result does not read as success.
    uint32_t lastTest_ = 0x80000000u;
};

}  // namespace

std::unique_ptr<IPrinterSelect> CreatePrinterSelect(const HostDataBlock& host, const PrinterChoiceServices& services)
{
    return std::make_unique<PlainPrinterSelect>(host, services);
}
