#pragma once
// The one store of the pages' data blocks, with the list of known printers (PrinterSetting.INI)
// and the per-printer setting file that keeps the blocks between runs.
#include "FileReplace.h"
#include "services/IPluginDataMgr.h"
#include "services/IUnsavedEdits.h"

// winspool.h maps AddPrinter to AddPrinterW; the store's operation keeps its own name (code that
// includes this header calls the Win32 function as AddPrinterW).
#include <windows.h>
#undef AddPrinter

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One known printer; texts of at most 259 characters.
struct PrinterRecord {
    wchar_t deviceName[260];
    wchar_t portName[260];
    wchar_t dir[260];       // the subfolder of its setting file
    wchar_t path[260];      // base\dir\<device name>_Setting.DAT
};

// The most printers the list holds; a PrinterSetting.INI that says more is damaged.
const int kMaxListedPrinters = 256;
// The largest PrinterSetting.INI of ours: the most printers with names of 259 characters, in
// UTF-16, take about 420 KB. A larger one is damaged and not read at all (the profile functions
// look up each key from the start of the file, so its reading would take minutes).
const long long kMaxListBytes = 512 * 1024;

// Why AddPrinter could not list a printer.
enum class PrinterNotListed {
    None,            // it is listed
    NoDataFolder,    // the data folder could not be made
    ListUnreadable,  // the list is there but did not open at start
    ListFull,        // the list holds kMaxListedPrinters already
};

// ReadPrinterList: the list is there but was not read whole (no count, a count out of range, a
// listed printer without its keys); the entries that were there were read.
const int PRINTER_LIST_DAMAGED = -1;
// ReadPrinterList: the list is there but does not open (another program holds it); nothing was
// read.
const int PRINTER_LIST_UNREADABLE = -2;

// Results of ReadSettingFile besides PDM_OK, PDM_E_BAD_SIZE and PDM_E_NO_MEMORY.
enum {
    SETTING_E_NO_FILE   = -2,
    SETTING_E_BAD_DATA  = -3,
    SETTING_E_TRUNCATED = -4,
};

class CPluginDataMgr : public IPluginDataMgr, public IUnsavedEdits {
public:
    CPluginDataMgr();
    ~CPluginDataMgr() override;

    int AddData(const PluginDataRecord* record) override;
    int AddDataFromInfo(const PluginDataInfo* info) override;
    int FindIndex(uint32_t id) override;
    int SetData(uint32_t id, void* data, uint32_t size) override;
    int GetData(uint32_t id, void* buffer, uint32_t size) override;
    int GetCount() override;
    bool PrinterSettingFileExists(const wchar_t* deviceName, const wchar_t* portName) override;

    void ClearData();

    // Edits that have not reached the device (IUnsavedEdits).
    void BeginApplyingEdits() override;
    void EndApplyingEdits(bool edited) override;
    void BeginReadingDevice() override;
    void EndReadingDevice(bool whole) override;
    void EditsSaved() override;
    // The edits are thrown away: each block that holds some gets back what the device holds.
    void DiscardUnsavedEdits();
    bool HasUnsavedEdits() const;

    // 1: the store is written to the setting file at exit.
    void SetSaveFlag(int flag) { m_saveFlag = flag; }
    int GetSaveFlag() const { return m_saveFlag; }
    // Written into the setting file's header.
    void SetUtilityName(const std::wstring& name) { m_utilityName = name; }

    // The printer list. Names that come from devices or the shared list make file and folder
    // names that stay inside base. An empty folder or base (the data folder could not be
    // made) reads, writes and adds nothing. Reading gives the number of entries read,
    // PRINTER_LIST_DAMAGED or PRINTER_LIST_UNREADABLE; it looks at no more entries than the
    // list may hold. A missing list that a write left beside itself is put back first (see
    // RestoreMissingFile and RestoredPrinterList). A list that did not open is never written
    // and takes no further printer; a damaged one is kept beside itself (see KeepBeside) before
    // a new one takes its place. Writing adds the printers that another program listed since
    // (by device and port name) first, so neither loses the other's.
    int ReadPrinterList(const std::wstring& folder, const std::wstring& base);
    int WritePrinterList(const std::wstring& folder);
    // Why the last WritePrinterList wrote nothing although it had printers to write (None
    // when it wrote the list or had nothing to write).
    FileWriteFailure PrinterListWriteFailure() const { return m_listWriteFailure; }
    // Where the old list is when the last write kept it beside the new one, or left it aside
    // (LeftAside); empty when it did neither.
    const std::wstring& PrinterListAside() const { return m_listAside; }
    // The copy that ReadPrinterList put in the place of a missing list (empty when none).
    const std::wstring& RestoredPrinterList() const { return m_restoredList; }
    // Lists the printer unless it is listed (base is the list's folder too). It keeps the
    // folder that holds its setting file although no printer of the list (nor of the list on
    // the disk now) names it: a list that was not written after the file was, or a damaged
    // entry on its port. Else it gets a subfolder that does not exist yet, so it never takes
    // over another printer's setting file.
    PrinterNotListed AddPrinter(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName);
    // AddPrinter only when the printer's setting file is in such a folder; true when the
    // printer is listed now.
    bool AdoptPrinterFolder(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName);
    int FindPrinter(const wchar_t* deviceName, const wchar_t* portName) const;
    std::wstring GetSettingFilePath(const wchar_t* deviceName, const wchar_t* portName) const;
    void ClearPrinterList();
    size_t GetPrinterCount() const { return m_printers.size(); }
    const PrinterRecord& PrinterAt(size_t index) const { return m_printers[index]; }

    // The setting file: written whole beside the old one and put in its place in one step,
    // only when the save flag is 1; 1 written, 0 not. Reading gives PDM_OK or a failure code,
    // and on failure leaves the store empty. A file that was there but could not be read is
    // not lost by the next write: it is kept beside itself first, and when that is not
    // possible (another program still holds it) nothing is written.
    int WriteSettingFile(const std::wstring& path, uint32_t version1, uint32_t version2, const std::string& modelName);
    int ReadSettingFile(const std::wstring& path);
    // Why the last WriteSettingFile with the save flag set wrote nothing (None when it wrote).
    FileWriteFailure SettingFileWriteFailure() const { return m_settingWriteFailure; }
    // Where the old setting file is when the last write kept it beside the new one (a file that
    // could not be read), or left it aside (LeftAside); empty when it did neither.
    const std::wstring& SettingFileAside() const { return m_settingAside; }
    // The copy that the last ReadSettingFile put in the place of a missing file (empty when
    // none), before it read it.
    const std::wstring& RestoredSettingFile() const { return m_restoredSetting; }
    // The file of the last failed read when it was there (empty when none).
    const std::wstring& UnreadSettingFile() const { return m_unreadSettingFile; }

private:
    struct Entry {
        uint32_t id;
        uint32_t version;
        uint32_t reserved;
        uint32_t size;               // what counts of the image
        std::vector<uint8_t> image;  // never shorter than size
        // What the block held before edits that the device does not hold yet.
        bool holdsEdits = false;
        bool changedWhileApplying = false;
        bool storedWhileReading = false;
        uint32_t sizeBeforeEdits = 0;
        std::vector<uint8_t> imageBeforeEdits;
    };

    Entry* Find(uint32_t id);
    int ReadSettingBlocks(const std::wstring& path);
    int ReadListFile(const std::wstring& file, const std::wstring& base);
    void MergeListOnDisk(const std::wstring& folder);
    std::wstring UnlistedFolderWithFile(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName);
    static int StoreImage(Entry& entry, void* data, uint32_t size);
    void RememberFolder(const wchar_t* port, const wchar_t* dir);
    void AppendPrinter(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName,
                       const wchar_t* dir);

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<PrinterRecord> m_printers;
    // The port and folder of entries of a damaged list that lack their other keys: a printer
    // added on that port whose setting file is in that folder is the printer they were.
    struct FolderHint {
        std::wstring port;
        std::wstring dir;
    };
    std::vector<FolderHint> m_folderHints;
    enum class ListState { Intact, Damaged, Unreadable };
    ListState m_listState = ListState::Intact;
    bool m_applyingEdits = false;
    bool m_readingDevice = false;
    int m_saveFlag;
    std::wstring m_utilityName;
    std::wstring m_unreadSettingFile;
    FileWriteFailure m_listWriteFailure = FileWriteFailure::None;
    FileWriteFailure m_settingWriteFailure = FileWriteFailure::None;
    std::wstring m_listAside;
    std::wstring m_settingAside;
    std::wstring m_restoredList;
    std::wstring m_restoredSetting;
};
