#pragma once
// The printer selection dialog of start-up: lists the ports the communication library keeps
// (of known models), in the printer driver's mode the driver's printer queues, and the
// virtual serial and parallel ports; tests the connection to the chosen entry, opens its port
// and hands the application a filled copy of the host data block (the chosen port record, the
// interface type and the language). From it the user adds and deletes library ports and
// changes the program's language. When the command line names a port, the application uses
// FindPortRecord, StoreChosenPort, TestPort and OpenChosenPort without showing the dialog.
#include "dialogs/SelectLangDlg.h"
#include "pageframework/LangResMgr.h"
#include "pageframework/StaticItem.h"
#include "pageframework/StaticPictureItem.h"
#include "services/HostDataBlock.h"
#include "services/PortRecord.h"
#include "winkit/Dialog.h"
#include "winkit/ListView.h"

#include <commctrl.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVQCEx;
class IAppInfo;
class ICommandLineInfo;
class IConnectionManager;
class IMessageBox;
class IModelInfoManager;
class IRequestApp;

// One row source of the list: the name shown in the first column and its port record; owned
// records were made by the dialog and are freed when the list is cleared.
struct PortListEntry {
    std::wstring name;
    PortRecord* record = nullptr;
    bool owned = false;
};

// The services the application hands the dialog after constructing it.
struct PrinterSelectServices {
    IRequestApp* requestApp = nullptr;
    IMessageBox* messageBox = nullptr;
    ICommandLineInfo* commandLine = nullptr;
    IAppInfo* appInfo = nullptr;
    IModelInfoManager* modelInfo = nullptr;
    IConnectionManager* connection = nullptr;
    CVQCEx* comm = nullptr;
};

class CPrinterSelectDlg : public winkit::Dialog {
public:
    CPrinterSelectDlg();
    ~CPrinterSelectDlg() override;

    void SetServices(const PrinterSelectServices& services) { services_ = services; }
    // A copy of the application's host data block; the interface type and the port record
    // start zero-filled whatever the application's hold.
    void SetHostData(const HostDataBlock& host);
    // After IDOK the application copies this over its own block.
    const HostDataBlock& HostData() const { return *host_; }
    HostDataBlock& HostData() { return *host_; }

    // Printer driver mode: only queues whose driver name contains `driverName` (and, when
    // given, whose name is `printerName`) are listed.
    void SetDriverNameFilter(const std::wstring& driverName) { driverFilter_ = driverName; }
    void SetPrinterNameFilter(const std::wstring& printerName) { printerFilter_ = printerName; }

    // The result of the last connection test (0x80000000 until one ran).
    uint32_t LastTestResult() const { return lastTestResult_; }

    // The chosen queue's name into `out` (260 characters, zero-filled first); false when `out`
    // is null or no queue is chosen.
    bool GetSelectedQueueName(wchar_t* out) const;
    // The library's port whose path ends in "/" + `portName` (after its last '/'); stored as the
    // chosen port. Null when there is none. The record stays the dialog's.
    PortRecord* FindPortRecord(const wchar_t* portName);
    // Copies the record into the host data copy and sets the interface type by its port kind.
    void StoreChosenPort(const PortRecord* record);
    // The library's communication test of the record (also kept as the last test result):
    // 0x80000001 for no record, 0x80000000 without the library.
    uint32_t TestPort(const PortRecord* record);
    // Selects, reads back, opens (mode 1) and initialises the record's port: the first
    // failing result, else the last.
    uint32_t OpenChosenPort(PortRecord* record);

    // The rows' sources, for those who look at the list.
    const std::vector<PortListEntry>& Queues() const { return queues_; }
    const std::vector<PortListEntry>& VirtualPorts() const { return virtualPorts_; }
    CSelectLangDlg& LanguageDialog() { return langDlg_; }

    // Handlers, in this order.
    virtual void OnOKButton();
    virtual void OnAddPort();
    virtual void OnDeletePort();
    virtual void OnSelectLanguage();
    virtual void OnCancelButton();
    virtual void OnListItemChanged(NMHDR* header, LRESULT* result);
    virtual void OnListDoubleClick(NMHDR* header, LRESULT* result);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { OnOKButton(); }
    void OnCancel() override { OnCancelButton(); }
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnDestroy() override;

private:
    // Opens the language files, puts the texts on the dialog and refreshes the list; -1 when
    // no language file exists.
    int LoadLanguage();
    void Refresh();
    uint32_t EnumerateLibraryPorts();
    void FreeLibraryPorts();
    void CollectQueues();
    void FillList();
    void CollectVirtualPorts();
    void AppendVirtualPorts();
    static void ClearEntries(std::vector<PortListEntry>& entries);
    std::wstring InterfaceText(const wchar_t* portKind) const;
    bool HasLibrary() const;
    int Mode() const;
    std::wstring ModelName() const;
    void WriteLanguageSetting();
    void Warn(const std::wstring& text, HWND owner);
    void EnableChoice(bool enable);
    void SetFirstColumnWidth(int widest);

    PrinterSelectServices services_;
    std::unique_ptr<HostDataBlock> host_;
    uint32_t lastTestResult_ = 0x80000000u;
    CLangResMgr texts_;
    CLangResMgr portAddTexts_;
    winkit::ListView list_;
    CStaticItem heading_;
    CStaticPictureItem picture_;
    HBITMAP pictureBitmap_ = nullptr;
    HIMAGELIST rowHeight_ = nullptr;
    std::vector<PortRecord> libraryRecords_;
    std::vector<PortRecord*> libraryPointers_;
    std::wstring driverFilter_;
    std::wstring printerFilter_;
    std::vector<PortListEntry> queues_;
    std::vector<PortListEntry> virtualPorts_;
    int chosenQueue_ = -1;
    CSelectLangDlg langDlg_;
    std::wstring propertyName_;
};
