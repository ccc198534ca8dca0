// Start-up's factory of the printer selection dialog: the dialog behind the interface
// start-up drives it through.
#include "CConnectionManager.h"
#include "dialogs/AddPortDialog.h"
#include "dialogs/PrinterSelectDlg.h"
#include "shellapp/PrinterSelect.h"

// The parameter list has to stay the same as that of the function's definition and of the runner
// type SetAddPortDialogRunner accepts. A change made here alone declares another overload, which
// shows up only when compiling line by line succeeds and linking fails.
INT_PTR RunProgramAddPortDialog(HWND parent, const wchar_t* caption, IRequestApp* requestApp,
                                IMessageBox* messageBox, PortRecord* newPort);

namespace {

// Forwards the interface to one dialog held by value, so calls made before, during and after
// DoModal work on the same state. The reference from HostData comes from that dialog and must not
// be kept longer than this object.
class PrinterSelect : public IPrinterSelect {
public:
    PrinterSelect(const HostDataBlock& host, const PrinterChoiceServices& services)
    {
        dialog_.SetHostData(host);
        // The two service structs are separate types and are copied field by field. A service
        // added to PrinterChoiceServices reaches the dialog only if a line is added here too.
        PrinterSelectServices own;
        own.requestApp = services.requestApp;
        own.messageBox = services.messageBox;
        own.commandLine = services.commandLine;
        own.appInfo = services.appInfo;
        own.modelInfo = services.modelInfo;
        own.connection = services.connection;
        own.comm = services.comm;
        dialog_.SetServices(own);
        // Set through a free function and not on dialog_, so the runner does not belong to this
        // object and is not reset when the object goes.
        SetAddPortDialogRunner(&RunProgramAddPortDialog);
    }

    HostDataBlock& HostData() override { return dialog_.HostData(); }
    void SetDriverNameFilter(const std::wstring& filter) override { dialog_.SetDriverNameFilter(filter); }
    void SetPrinterNameFilter(const std::wstring& filter) override { dialog_.SetPrinterNameFilter(filter); }
    INT_PTR DoModal(HWND parent) override { return dialog_.DoModal(parent); }
    PortRecord* FindPortRecord(const wchar_t* portName) override { return dialog_.FindPortRecord(portName); }
    void StoreChosenPort(const PortRecord* record) override { dialog_.StoreChosenPort(record); }
    uint32_t TestPort(const PortRecord* record) override { return dialog_.TestPort(record); }
    uint32_t OpenChosenPort(PortRecord* record) override { return dialog_.OpenChosenPort(record); }
    bool GetSelectedQueueName(wchar_t* out) override { return dialog_.GetSelectedQueueName(out); }
    uint32_t LastTestResult() const override { return dialog_.LastTestResult(); }

private:
    CPrinterSelectDlg dialog_;
};

} // namespace

std::unique_ptr<IPrinterSelect> CreatePrinterSelect(const HostDataBlock& host, const PrinterChoiceServices& services)
{
    return std::unique_ptr<IPrinterSelect>(new PrinterSelect(host, services));
}
