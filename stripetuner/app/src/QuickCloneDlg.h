#pragma once
// "Quick Clone": reads all settings of a source reader into a model of its own and writes them
// to a target reader, adapted to the target's family and firmware. It keeps its USB reader
// lists current while readers come and go.
#include "SettingsPage.h"
#include "stripetuner/ReaderList.h"

namespace stripetuner {

const UINT IDD_QUICK_CLONE = 132;

class CQuickCloneDlg : public CSettingsPage {
public:
    enum {
        IDC_TARGET_TYPE = 1000,
        IDC_TARGET_INTERFACE = 1001,
        IDC_TARGET_CONNECTION = 1020,
        IDC_SOURCE_CONNECTION = 1021,
        IDC_SOURCE_INTERFACE = 1223,
        IDC_SOURCE_TYPE = 1247,
        IDC_READ = 1271,
        IDC_CLONE = 1272,
    };
    explicit CQuickCloneDlg(ReaderContext* ctx);
    ~CQuickCloneDlg() override;

    bool ReadDone() const { return m_readDone; }
    const ReaderConfig* SourceModel() const { return m_source; }
    const ReaderList& List(int interfaceType) const { return m_lists[interfaceType - 1]; }
    // A device came or went at this message time: the USB reader lists are read again, unless
    // the last change handled was less than half a second before (one plug-in brings several).
    void OnDeviceChange(DWORD messageTime);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void FillConnections(int comboId, int interfaceType);
    int ChosenInterface(int comboId) const;
    const ReaderListEntry* ChosenEntry(int comboId) const;
    void OnRead();
    void OnClone();

    ReaderList m_lists[5];
    CRITICAL_SECTION m_lock;
    ReaderPort* m_sourcePort = nullptr;
    ReaderPort* m_targetPort = nullptr;
    ReaderConfig* m_source = nullptr;
    bool m_readDone = false;
    DWORD m_lastChange = 0;
    bool m_changeSeen = false;
};

}  // namespace stripetuner
