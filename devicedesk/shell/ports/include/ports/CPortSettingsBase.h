#pragma once
// The common base of the add-port dialog's pages: a child dialog with a port list filled from
// the communication library's ports of one kind, the chosen record handed back through
// IPortSettings. The add-port dialog sets the communication object and the language tables
// before it creates the page.
#include "pageframework/ExComboBox.h"
#include "ports/IPortSettings.h"
#include "winkit/Dialog.h"

#include <string>
#include <vector>

class CLangResMgr;
class CVQCEx;

class CPortSettingsBase : public winkit::Dialog, public IPortSettings {
public:
    CPortSettingsBase(UINT templateId, int portListId);
    ~CPortSettingsBase() override;

    // IPortSettings.
    void GetSelectedPort(PortRecord* out) override;
    void Show(int showCommand) override;
    bool Refresh() override;
    bool HasPorts() override;
    void* SetParam(void* parameter) override;

    // Own operations, in this order.
    // Creates the page from its template as a child of parent at (x, y) of its client area.
    virtual bool CreatePage(HWND parent, int x, int y);
    // The page's title: its string of the language tables, else the default.
    virtual void GetTitle(std::wstring& out);
    virtual void OnPortSelChange();
    virtual void FillPortList(const std::wstring& prefix);

    // Asks the library for its ports of `kind`; the page's records are the result (empty on
    // failure or without a bound library).
    void EnumPorts(const wchar_t* kind);

    void SetComm(CVQCEx* comm) { comm_ = comm; }
    CVQCEx* Comm() const { return comm_; }
    void SetLangTables(const CLangResMgr* tables) { lang_ = tables; }
    const CLangResMgr* LangTables() const { return lang_; }
    void* Param() const { return param_; }
    const std::vector<PortRecord>& Records() const { return records_; }
    int SelectedIndex() const { return selected_; }
    CExComboBox& PortList() { return portList_; }

    // Tab, Shift+Tab and Escape go through the whole dialog around the page; Enter in a page is
    // the page's OK, unless the control with the focus takes Enter itself (a push button, an
    // open list).
    bool PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // Enter in the page: the parent runs its OK.
    void OnOK() override;
    void OnCancel() override;

    // The library's kind text, the list's prefix, the title's string id and default.
    virtual const wchar_t* KindText() const = 0;
    virtual std::wstring ListPrefix() const { return std::wstring(); }
    virtual int TitleId() const = 0;
    virtual const wchar_t* DefaultTitle() const = 0;
    // A text of the language tables' string table, empty without tables.
    std::wstring LangString(int id) const;

    std::vector<PortRecord> records_;
    int selected_ = -1;

private:
    int portListId_;
    CExComboBox portList_;
    CVQCEx* comm_ = nullptr;
    const CLangResMgr* lang_ = nullptr;
    void* param_ = nullptr;
};
