#pragma once
// The device-settings page: the regular head-cleaning time, three memory-switch options, the
// power-saving transition time, the print start position, the validation and slip printable
// areas and endorsement printing without MICR. It reads the values from the device, keeps them
// in two plug-in data blocks (current and reference images), and takes part in the batch save
// by building the device commands with the customize-value and memory-switch engines and
// writing them in one transfer.
#include "DeviceSettingsBlocks.h"
#include "ExEdit.h"
#include "TimeEdit.h"
#include "pageframework/CommonFormView.h"
#include "pageframework/ExComboBox.h"
#include "pageframework/LangResMgr.h"
#include "winkit/UpDown.h"

#include <cstdint>
#include <vector>

class ICustomizeValueManager;
class IMemorySwitchManager;

namespace tunepanel {

// Argument of the copy-commands functions (21, 24).
struct CommandCopyRequest {
    uint8_t* buffer;
    int32_t size;
};
static_assert(sizeof(CommandCopyRequest) == 8, "CommandCopyRequest is 8 bytes");

// Argument of the report function (3): 512 bytes the page leaves alone, then the buffer of
// wide characters (at least 6144 bytes: six entries of two lines of 256 characters) and a count
// that must be at least 4.
struct SettingsReportRequest {
    uint8_t reserved[512];
    wchar_t* lines;
    int32_t count;
};
static_assert(sizeof(SettingsReportRequest) == 520, "SettingsReportRequest is 520 bytes");
static_assert(offsetof(SettingsReportRequest, lines) == 512, "lines at 512");
static_assert(offsetof(SettingsReportRequest, count) == 516, "count at 516");

const int kReportEntries = 6;
const int kReportLineChars = 256;
const uint32_t kReportBufferBytes = 6144;

class CDeviceSettingsView : public CCommonFormView {
public:
    CDeviceSettingsView();
    ~CDeviceSettingsView() override;

    void OnInitialUpdate() override;

    // Page hooks.
    int ReadPrinterSettings() override;
    int IsModified() override;
    int SaveSettings() override;
    int NotifyPageShown() override;

    // Own operations, in this order.
    // The functions that build, write or store the images take them from the plug-in data
    // store when the page has not loaded them yet, and answer -6000 when the store holds no
    // usable blocks. With a device, the page works only on values read from it in this run
    // (with the user's edits on top): before its first successful read and after a failed
    // one it builds and writes nothing and answers PAGE_VALUES_UNREAD, and storing keeps the
    // store as it is. In the save-file mode the stored values are the page's to work on.
    // A write that takes fewer bytes than it was given has failed.
    // Writes the print-start-position command: 1, -9995 unknown position, -6001 write failed.
    virtual int WriteStartPosition();
    // Builds the setting commands and writes them in one transfer: 1, the build's result,
    // -6001 write failed.
    virtual int WriteSettings();
    // SaveSettings when the page is modified, else 1.
    virtual int ApplyIfModified();
    // Builds the print-start-position command; its length to *length. -5000 null argument.
    virtual int BuildStartPosition(int* length);
    // Builds the setting commands; their length to *length. -5000 null argument.
    virtual int BuildSettings(int* length);
    // Copies the bytes built last and forgets them: 1; -5000 null argument, nothing built or
    // null buffer; -5001 a buffer smaller than the bytes (which are kept).
    virtual int CopyCommands(CommandCopyRequest* request);
    // *count := 6; -5000 null argument.
    virtual int GetReportLineCount(int* count);
    // The settings report: six entries of a label and a value line.
    virtual int GetReportLines(SettingsReportRequest* request);
    // Current images become the reference; with `write` both blocks go to the data store. 1.
    virtual int StoreData(bool write);
    // The control values into the current images.
    virtual void CollectValues();
    virtual void OnValidationArea();
    virtual void OnSlipArea();
    virtual void OnMicrSettings();
    virtual void OnPowerSavingChanged();

    // Whether a batch save would write values of this page: 1, else 0.
    int HasValuesToSave();
    // The device there now is not the one read (it was not named as this model): as after a
    // failed read, the page holds none of its values; the user's edits wait for a later read.
    void ForgetDevice();
    // Whether the page holds none of the device's values: a device is there, and no read of
    // it succeeded in this run or the last one failed.
    bool ValuesUnread() const;
    DeviceSettingsBlocks& Blocks() { return blocks_; }
    const std::vector<uint8_t>& BuiltCommands() const { return built_; }
    ICustomizeValueManager* CustomizeManager() const { return customize_; }
    IMemorySwitchManager* SwitchManager() const { return switches_; }
    const CLangResMgr& MicrTexts() const { return micrTexts_; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDestroy() override;

private:
    // What one read of the device gave: its result and, on 1, the values read (over the
    // store's blocks).
    struct DeviceRead {
        int result;
        DeviceSettingsBlocks values;
    };

    // Takes the two engine managers unless held; true when both are held.
    bool TakeManagers();
    void ReleaseManagers();
    // Whether the stored values are the ones to work on: the save-file mode, or no device.
    bool StoreIsTheSource() const;
    // Loads both blocks from the plug-in data store into the current images of `into`; true
    // when the store holds both as blocks that were written at least once.
    bool LoadStoredBlocks(DeviceSettingsBlocks& into);
    // Loads both blocks into the page's images.
    bool LoadBlocks();
    // The images to work from: the ones loaded last, else the store's now; false when the
    // store holds no usable blocks.
    bool HaveBlocks();
    // Reads the device into `read` (any thread).
    void ReadDevice(DeviceRead& read);
    // Takes a read on the window's thread: the images follow it (the user's edits stay on
    // top), the store keeps it and the controls show it; a failed read blanks the page.
    void TakeRead(const DeviceRead& read);
    // Reloads both blocks, makes them the reference images and shows them; shows nothing
    // while the page holds none of the device's values.
    void ShowStoredValues();
    void ShowValues();
    // Blank, disabled inputs: what the page shows while it holds none of the device's values.
    void ShowNothingRead();
    void EnableInputs(bool enable);
    // Tells the main frame whether the batch-save button applies: the frame's answer, 0
    // without a frame.
    int EnableSave();
    // Whether the page is the one shown (hidden while another page is current).
    bool IsShownPage() const;
    // What the inputs show: the time, the power-saving minutes and the item data of the
    // combo boxes' selections (-1 for an empty combo box).
    struct ControlValues {
        int hour = 0;
        int minute = 0;
        int minutes = 0;
        int linePower = -1;
        int remoteWakeup = -1;
        int autoLineFeed = -1;
        int startPosition = -1;
    };
    ControlValues ReadControls() const;
    void ShowMarginTexts();
    void ShowMicrTexts();
    void HideMicrGroupForModel();
    void OpenPrintableArea(int groupId, int topNumber, int leftNumber, int thirdNumber, int fourthNumber);
    std::wstring CaptionOf(int id) const;
    std::wstring ComboText(const CExComboBox& combo) const;

    DeviceSettingsBlocks blocks_;
    // The images hold the store's blocks. Until then (the page is made before the host
    // registers its blocks) nothing may be built, written or stored from them.
    bool blocksLoaded_ = false;
    // The controls have shown loaded images, so their values are the user's to collect.
    bool controlsShowBlocks_ = false;
    // What the inputs showed when the images were last shown or collected: a control that
    // still shows it holds no edit.
    ControlValues shown_;
    // The device's values as far as the page knows them: the last successful read, with
    // what a save got to the device since. The user's edits are what the images hold on top
    // of these.
    DeviceSettingsBlocks device_;
    // A read of the device succeeded in this run, so device_ holds its values.
    bool deviceKnown_ = false;
    // The last read of the device failed: its values are unknown now, and nothing of the page
    // may be written over them.
    bool lastReadFailed_ = false;
    std::vector<uint8_t> built_;
    ICustomizeValueManager* customize_ = nullptr;
    IMemorySwitchManager* switches_ = nullptr;
    bool holdsCustomize_ = false;
    bool holdsSwitches_ = false;
    CLangResMgr micrTexts_;

    CTimeEdit cleaningTime_;
    CExComboBox linePower_;
    CExComboBox remoteWakeup_;
    CExComboBox autoLineFeed_;
    CExComboBox startPosition_;
    CExEdit powerSaving_;
    winkit::UpDown powerSavingSpin_;
};

} // namespace tunepanel
