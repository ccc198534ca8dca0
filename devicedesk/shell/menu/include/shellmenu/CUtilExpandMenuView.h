#pragma once
// The left pane of the main window: an owner-drawn tree of the menu file's items. It builds
// the menu once (loading the plug-ins), switches the page shown in the page area when the
// selection changes, and finalises and frees the plug-ins when its window goes.
#include "pageframework/LangResMgr.h"
#include "shellmenu/MenuBuilder.h"
#include "winkit/Window.h"

#include <functional>
#include <string>

class IAppInfo;

// What the tree menu needs of the main frame.
class IMenuHost {
public:
    virtual ~IMenuHost() {}
    // The menu is built and the plug-ins are loaded.
    virtual void ConnectPanes(CMenuItemList* items) = 0;
    // The menu pane's width and the height of its top-level rows; the frame lays out again.
    virtual void SetMenuPaneSize(int width, int height) = 0;
    // Leaves the current page (`leave` asks its plug-in); the page may put its edits into the
    // plug-in data store on the way. Its result.
    virtual int LeavePage(const std::function<int()>& leave) { return leave(); }
};

class CUtilExpandMenuView : public winkit::Window {
public:
    CUtilExpandMenuView();
    ~CUtilExpandMenuView() override;

    bool CreatePane(HWND parent, UINT id);

    // The view's first update: builds the menu (see the menu file's rules). `startMode` is
    // the command line's: the host data block leaves it 0 in the coupon start, whose menu
    // file is nevertheless its own.
    void BuildMenu(IMenuHost* host, HWND mainFrame, HWND pageArea, HostDataBlock* hostData, IAppInfo* appInfo,
                   int startMode);

    // Function 1: the item's name into buffer (256 characters); others go to its plug-in.
    int CallMenuItemFunction(int itemId, int function, wchar_t* buffer);
    // ChangeMenuState(1) / (2) of the current item: 0 without one, -1 when its plug-in is
    // not loaded.
    int LeaveCurrentItem();
    int ShowCurrentItem();

    CMenuItemList& Shown() { return shown_; }
    CMenuItemList& Unavailable() { return unavailable_; }
    CMenuItem* CurrentItem() const { return shown_.At(current_); }
    int CurrentIndex() const { return current_; }
    void SetBusy(bool busy) { busy_ = busy; }
    bool IsBusy() const { return busy_; }
    int PaneWidth() const { return paneWidth_; }

    // Finalises and frees every plug-in (also done when the window is destroyed).
    void FinalizePlugins();

    // The main window shows (the first time): a menu file that gave no items, or not all of
    // its items, and page libraries that did not load are reported then.
    void OnMainWindowShown();
    bool MenuFileUnreadable() const { return menuFileUnreadable_; }
    bool MenuFileReadInPart() const { return menuFileInPart_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflectedNotify(NMHDR* header, LRESULT* result) override;
    void OnMouseMove(UINT keys, POINT point) override;
    void OnDestroy() override;

private:
    void ReadBitmaps(const MenuSettings& settings);
    void BuildTree();
    void SelectFirstItem();
    HTREEITEM FindNode(HTREEITEM from, int itemIndex) const;
    int ItemIndexOf(HTREEITEM node) const;
    // No heading above the node is closed.
    bool IsNodeShown(HTREEITEM node) const;
    void OnSelectionChanged(NMTREEVIEWW* change);
    // ChangeMenuState(1) of a loaded item, through the host.
    int Leave(CMenuItem& item);
    void MarkAncestors(CMenuItem* item, int flag);
    void Redraw();
    LRESULT OnCustomDraw(NMTVCUSTOMDRAW* draw);
    void DrawBackground(HDC dc, const RECT& client, const RECT& area);
    void DrawItem(HDC dc, HTREEITEM node, const RECT& rect, UINT state);
    void ReleaseBitmaps();
    void HandOnFocus();
    // Tells the user that the menu file gave no items, or not all of them, and names the page
    // libraries that did not load (the program goes on with its panes and what items it has).
    void WarnMenuFileUnreadable();

    bool menuFileUnreadable_ = false;
    bool menuFileInPart_ = false;
    // The page libraries that the menu file names but that did not load or initialise.
    std::vector<std::wstring> notLoaded_;
    bool warned_ = false;
    IMenuHost* host_ = nullptr;
    HWND mainFrame_ = nullptr;
    HWND pageArea_ = nullptr;
    CMenuItemList shown_;
    CMenuItemList unavailable_;
    int indent_[5] = {6, 12, 24, 24, 24};
    HBITMAP background_ = nullptr;
    HBITMAP pointedBitmap_ = nullptr;
    HBITMAP selectedBitmap_ = nullptr;
    HBITMAP selectingBitmap_ = nullptr;
    HBITMAP expandedGlyph_ = nullptr;
    HBITMAP collapsedGlyph_ = nullptr;
    int pointed_ = -1;
    int pressed_ = -1;
    int current_ = -1;
    int rowHeight_ = 0;
    int paneWidth_ = 0;
    int defaultFontSize_ = -1;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF selectedColor_ = RGB(0, 0, 0);
    bool captured_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
    std::wstring menuPath_;
    CLangResMgr texts_;
    HFONT font_ = nullptr;
    bool busy_ = false;
    bool finalized_ = false;
    HTREEITEM previousNode_ = nullptr;
};
