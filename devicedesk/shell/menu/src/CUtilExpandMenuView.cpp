/*
 * Runs the tree menu: BuildMenu reads the menu file, loads the plug-ins and makes a tree node for
 * each shown item, with the item's index in shown_ as its lParam. Notifications, hit tests and
 * drawing go from a node through ItemIndexOf back to the item, so the order of shown_ must not
 * change once the tree is built. A selection change leaves the old page and shows the new one, or
 * restores the old selection on a refusal. While busy_ is set, input and selection changes are
 * ignored. FinalizePlugins does its work once, from OnDestroy or the destructor.
 */
#include "shellmenu/CUtilExpandMenuView.h"

#include "ShellResource.h"
#include "pageframework/CommStateDlg.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/LangFormat.h"
#include "pageframework/resource.h"
#include "services/HostDataBlock.h"
#include "services/IAppInfo.h"
#include "services/ICommandLineInfo.h"
#include "services/IRequestApp.h"
#include "winkit/Module.h"
#include "winkit/WaitCursor.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>

namespace {

// Posted to the view once the main window shows when the menu file gave no items, or not all:
// the warning comes when start-up has run its course, over the window it speaks of.
const UINT WM_MENU_FILE_UNREADABLE = WM_APP + 1;
// A message of the menu's texts: its number there, and its English text for a file that lacks it.
struct MenuMessage {
    int number;
    const wchar_t* english;
};
// The English texts here take the place of an entry that is missing or empty in the language file.
// FormatLangText fills in the file name or the library names.
const MenuMessage kMenuFileUnreadable = {
    1, L"The menu file %s could not be read, so no page can be shown.\nPlease reinstall the program."};
const MenuMessage kMenuFileInPart = {
    2, L"The menu file %s could not be read whole, so some pages are missing.\nPlease reinstall the program."};
const MenuMessage kLibraryNotLoaded = {
    3, L"The page library %s could not be loaded, so its pages are missing.\nPlease reinstall the program."};
const MenuMessage kLibrariesNotLoaded = {
    4, L"The page libraries %s could not be loaded, so their pages are missing.\nPlease reinstall the program."};

// Null for an empty path or a file that does not load; ReadBitmaps then takes the built-in
// picture. The caller owns the bitmap.
HBITMAP LoadFileBitmap(const std::wstring& path)
{
    if (path.empty())
        return nullptr;
    return static_cast<HBITMAP>(
        ::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// Loaded without LR_SHARED, so the bitmap belongs to the view and ReleaseBitmaps may delete it
// like one from a file.
HBITMAP LoadBuiltIn(UINT id)
{
    return static_cast<HBITMAP>(
        ::LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// 0 x 0 for a null bitmap, which DrawBackground takes as the sign to fill with a plain colour.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    SIZE size = {0, 0};
    if (bitmap && ::GetObjectW(bitmap, sizeof info, &info)) {
        size.cx = info.bmWidth;
        size.cy = info.bmHeight;
    }
    return size;
}

// GetPixel gives CLR_INVALID for a point outside the bitmap; white is used then.
COLORREF PixelOf(HDC memory, int x, int y)
{
    COLORREF c = ::GetPixel(memory, x, y);
    return c == CLR_INVALID ? RGB(255, 255, 255) : c;
}

// Draws `bitmap` at (x, y): its own size, or stretched to at least w x h; with its pixel
// (tx, ty) as transparent colour when `transparent`.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int w, int h, bool stretch, bool transparent, int tx, int ty)
{
    // A null bitmap is an ordinary case: DrawItem passes one for a row that is neither current,
    // pressed nor pointed at.
    if (!bitmap)
        return;
    SIZE size = BitmapSize(bitmap);
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    int dw = size.cx, dh = size.cy;
    // A 100 x 20 bitmap for a row of 180 x 16 becomes 180 x 20: each side can grow but does not
    // shrink.
    if (stretch) {
        dw = std::max<int>(size.cx, w);
        dh = std::max<int>(size.cy, h);
    }
    // TransparentBlt scales by itself, so this branch serves both the stretched and the plain
    // size.
    if (transparent) {
        ::TransparentBlt(dc, x, y, dw, dh, memory, 0, 0, size.cx, size.cy, PixelOf(memory, tx, ty));
    } else if (stretch) {
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, x, y, dw, dh, memory, 0, 0, size.cx, size.cy, SRCCOPY);
    } else {
        ::BitBlt(dc, x, y, dw, dh, memory, 0, 0, SRCCOPY);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

}  // namespace

CUtilExpandMenuView::CUtilExpandMenuView() = default;

CUtilExpandMenuView::~CUtilExpandMenuView()
{
    // When the window was destroyed first, OnDestroy has already done this and the call returns at
    // once.
    FinalizePlugins();
    ReleaseBitmaps();
    if (font_)
        ::DeleteObject(font_);
}

bool CUtilExpandMenuView::CreatePane(HWND parent, UINT id)
{
    // The pane starts at 1 x 1; BuildMenu later gives the frame the real width through
    // SetMenuPaneSize.
    RECT r = {0, 0, 1, 1};
    return Create(WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TVS_HASBUTTONS, 0, r, parent, id);
}

void CUtilExpandMenuView::ReleaseBitmaps()
{
    // The handles are reached by address so that each can be set to null, and a second call
    // deletes nothing twice.
    for (HBITMAP* b : {&background_, &pointedBitmap_, &selectedBitmap_, &selectingBitmap_, &expandedGlyph_,
                       &collapsedGlyph_}) {
        if (*b)
            ::DeleteObject(*b);
        *b = nullptr;
    }
}

// The menu file can replace three of the pictures, and each falls back to its built-in one
// separately. The picture for the pointed row and the two heading glyphs come from the resources
// alone.
void CUtilExpandMenuView::ReadBitmaps(const MenuSettings& settings)
{
    ReleaseBitmaps();
    background_ = LoadFileBitmap(settings.backgroundBitmap);
    if (!background_)
        background_ = LoadBuiltIn(IDB_MENU_BACKGROUND);
    selectedBitmap_ = LoadFileBitmap(settings.itemSelectedBitmap);
    if (!selectedBitmap_)
        selectedBitmap_ = LoadBuiltIn(IDB_MENU_SELECTED);
    selectingBitmap_ = LoadFileBitmap(settings.itemSelectingBitmap);
    if (!selectingBitmap_)
        selectingBitmap_ = LoadBuiltIn(IDB_MENU_SELECTING);
    pointedBitmap_ = LoadBuiltIn(IDB_MENU_POINTED);
    expandedGlyph_ = LoadBuiltIn(IDB_HEADING_EXPANDED);
    collapsedGlyph_ = LoadBuiltIn(IDB_HEADING_COLLAPSED);
}

// The order of the steps matters. The texts must be open before ReadMenuItems looks up the item
// names, and PruneHeadings must run before ConnectPanes and BuildTree, because both get the list
// as it will stay and the tree keeps positions in it. The selection comes after the tree, since it
// needs a node to select.
void CUtilExpandMenuView::BuildMenu(IMenuHost* host, HWND mainFrame, HWND pageArea, HostDataBlock* hostData,
                                    IAppInfo* appInfo, int startMode)
{
    host_ = host;
    mainFrame_ = mainFrame;
    pageArea_ = pageArea;
    winkit::WaitCursor wait;

    // 1. The language.
    if (!hostData || texts_.OpenLanguageFile(hostData->languageFolder, static_cast<uint32_t>(hostData->langId), 0x409) < 0) {
        ::PostMessageW(mainFrame_, WM_CLOSE, 0, 0);
        // The close is posted, so this call does not wait for it. No item has been read, and the
        // menu stays as it was.
        return;
    }
    texts_.LoadLanguageSections(L"MENU_ITEM");

    // 2. The loading dialog.
    auto loading = std::make_unique<CCommStateDlg>();
    // Stays null when the dialog cannot be created; the menu is then built without showing
    // progress.
    HWND progressBar = nullptr;
    if (loading->CreateModeless(Handle())) {
        std::wstring caption = texts_.GetLangString(LANG_STR, 99);
        caption = caption.empty() ? std::wstring(L"Loading ...") : caption + L"...";
        loading->SetText(caption);
        loading->CenterOnParent();
        progressBar = loading->Item(IDC_COMM_PROGRESS);
        ::SendMessageW(progressBar, PBM_SETRANGE32, 0, 100);
        // UpdateWindow after this paints the dialog immediately, as this thread is busy with
        // loading and does not get back to its message loop for a while.
        loading->Show(SW_SHOW);
        ::UpdateWindow(loading->Handle());
    }

    // 3. The menu file of the start mode.
    std::wstring folder = appInfo && appInfo->GetFolder(0) ? appInfo->GetFolder(0) : hostData->programFolder;
    wchar_t path[MAX_PATH * 2];
    // No separator is put between the two parts, so the folder has to end in one.
    std::swprintf(path, MAX_PATH * 2, L"%ls%ls", folder.c_str(), MenuFileName(startMode));
    menuPath_ = path;

    // 4. The title.
    MenuTitle title = ReadMenuTitle(menuPath_);
    // An empty title leaves the window's text alone. With addVersion 1, the title "Tool" and the
    // version 2.0 give "Tool 2.0".
    if (!title.title.empty()) {
        std::wstring text = title.title;
        if (title.addVersion == 1 && appInfo) {
            wchar_t version[300];
            std::swprintf(version, 300, L" %ls", appInfo->UtilityVersion().c_str());
            text += version;
        }
        ::SetWindowTextW(mainFrame_, text.c_str());
    }

    // 5. Settings and bitmaps.
    MenuSettings settings = ReadMenuSettings(menuPath_);
    for (int i = 0; i < 5; ++i)
        indent_[i] = settings.levelIndent[i];
    defaultFontSize_ = settings.fontSize;
    textColor_ = settings.textColor;
    selectedColor_ = settings.selectedTextColor;
    stretch_ = settings.bitmapStretch == 1;
    transparent_ = settings.bitmapTransparent == 1;
    ReadBitmaps(settings);

    // 6. The items.
    MenuBuildContext context;
    context.mainFrame = mainFrame_;
    context.pageArea = pageArea_;
    context.host = hostData;
    context.texts = &texts_;
    context.progress = [progressBar](int percent) {
        if (progressBar)
            ::SendMessageW(progressBar, PBM_SETPOS, percent, 0);
    };
    notLoaded_.clear();
    const int broken = ReadMenuItems(menuPath_, settings, context, shown_, unavailable_, &notLoaded_);
    PruneHeadings(shown_);
    // The two flags exclude each other. A file cut inside the header of its first item makes
    // `broken` 1 but holds no item section, so it counts as unreadable and not as read in part.
    menuFileUnreadable_ = !HasItemSections(menuPath_);
    menuFileInPart_ = !menuFileUnreadable_ && broken > 0;

    // 7. The plug-ins' data blocks.
    RegisterPluginData(shown_, hostData->pluginDataMgr);

    // 8. Done loading.
    if (loading->IsWindow()) {
        ::SendMessageW(progressBar, PBM_SETRANGE32, 0, 101);
        ::SendMessageW(progressBar, PBM_SETPOS, 101, 0);
        ::SendMessageW(progressBar, PBM_SETPOS, 100, 0);
        ::SendMessageW(progressBar, PBM_SETRANGE32, 0, 100);
        // The bar was moved one past its end and back because a themed progress bar glides upwards
        // but jumps downwards; this way it stands full before the dialog goes.
        loading->Show(SW_MINIMIZE);
        loading->Destroy();
    }
    loading.reset();

    // 9. The other panes.
    if (host_)
        host_->ConnectPanes(&shown_);

    // 10. The tree.
    ComputeDepths(shown_);
    BuildTree();
    int widthSetting = settings.itemWidth;
    // A width of -1 means that the menu file gives none; the pane is then as wide as the bitmap of
    // a selected row.
    paneWidth_ = widthSetting == -1 ? BitmapSize(selectedBitmap_).cx : widthSetting;
    int height = static_cast<int>(Send(TVM_GETITEMHEIGHT));
    if (height != 0)
        rowHeight_ = height;
    // Only items at depth 0 count towards the height: four of them in rows of 18 pixels report 72,
    // however many pages lie below.
    int topLevel = 0;
    for (auto& item : shown_.Items())
        if (item->depth == 0)
            ++topLevel;
    if (host_)
        host_->SetMenuPaneSize(paneWidth_, rowHeight_ * topLevel);
    SelectFirstItem();

    // 11. The font.
    HFONT base = GetFont();
    if (!base)
        base = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW lf = {};
    ::GetObjectW(base, sizeof lf, &lf);
    HDC dc = ::GetDC(Handle());
    // The tree's font is four points larger than the setting: 8 gives 12 points, and -MulDiv(120,
    // 96, 720) is -16 at 96 dpi. The minus sign asks for the height of the characters, not of the
    // cell. DrawItem uses this height for page items whose fontSize is 0.
    lf.lfHeight = -::MulDiv((defaultFontSize_ + 4) * 10, ::GetDeviceCaps(dc, LOGPIXELSY), 720);
    ::ReleaseDC(Handle(), dc);
    HFONT font = ::CreateFontIndirectW(&lf);
    if (font) {
        // The control gets the new font before the old one is deleted, so it does not hold a
        // deleted handle.
        SetFont(font);
        if (font_)
            ::DeleteObject(font_);
        font_ = font;
    }

    // 12. Save-file mode: every page refreshes itself.
    if (startMode == START_MODE_SAVEFILE) {
        for (auto& item : shown_.Items())
            if (item->dll.IsLoaded() && item->dll.CallFunction)
                item->dll.CallFunction(49, nullptr);
    }
}

// Searches depth first: a node, then everything below it, then its next sibling. The tree is
// searched by item index because BuildTree keeps no node handles. A null `from`, as in an empty
// tree, gives null.
HTREEITEM CUtilExpandMenuView::FindNode(HTREEITEM from, int itemIndex) const
{
    for (HTREEITEM node = from; node;
         node = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(node)))) {
        if (ItemIndexOf(node) == itemIndex)
            return node;
        HTREEITEM child = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(node)));
        if (child) {
            HTREEITEM found = FindNode(child, itemIndex);
            if (found)
                return found;
        }
    }
    return nullptr;
}

// Gives -1 for no node or a failed query; callers pass the result to At and test the item for
// null.
int CUtilExpandMenuView::ItemIndexOf(HTREEITEM node) const
{
    if (!node)
        return -1;
    TVITEMW tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = node;
    if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)))
        return -1;
    return static_cast<int>(tv.lParam);
}

// Looks at the parents only: the node's own state does not count, a top-level node gives true at
// once, and being scrolled out of sight makes no difference.
bool CUtilExpandMenuView::IsNodeShown(HTREEITEM node) const
{
    for (HTREEITEM parent = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(node)));
         parent; parent = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(parent)))) {
        if (!(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(parent), TVIS_EXPANDED) & TVIS_EXPANDED))
            return false;
    }
    return true;
}

void CUtilExpandMenuView::BuildTree()
{
    LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    // Full-row selection lets a click beside the text select the item, which fits rows drawn
    // across the whole pane.
    style |= TVS_FULLROWSELECT | TVS_TRACKSELECT | TVS_NOTOOLTIPS | TVS_SHOWSELALWAYS;
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);

    // Carries over from one item to the next. An item whose parent is not found, or has no node
    // yet because it comes later in the list, goes under the node used last.
    HTREEITEM parent = TVI_ROOT;
    for (int i = 0; i < shown_.ItemCount(); ++i) {
        CMenuItem* item = shown_.At(i);
        if (item->depth == 0) {
            TVINSERTSTRUCTW insert = {};
            insert.hParent = TVI_ROOT;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_PARAM;
            insert.item.pszText = const_cast<wchar_t*>(item->name.c_str());
            // The index is what ItemIndexOf reads back. The text needs no such care: the control
            // copies it during the insert.
            insert.item.lParam = i;
            parent = reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
            continue;
        }
        int parentIndex = -1;
        if (shown_.FindById(item->parentItemId, &parentIndex)) {
            HTREEITEM root = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
            HTREEITEM node = FindNode(root, parentIndex);
            if (node)
                parent = node;
        }
        TVINSERTSTRUCTW insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(item->name.c_str());
        insert.item.lParam = i;
        Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
}

// Opens the first item whose SELECTING is exactly 1. Without one, no page is shown and current_
// keeps its value.
void CUtilExpandMenuView::SelectFirstItem()
{
    for (int i = 0; i < shown_.ItemCount(); ++i) {
        CMenuItem* item = shown_.At(i);
        if (item->selecting != 1)
            continue;
        if (item->dll.IsLoaded())
            item->dll.ChangeMenuState(menustate::kShow);
        // Set before the node is selected: TVM_SELECTITEM sends the change notification during the
        // call, and OnSelectionChanged then finds index == current_ and does not switch pages.
        current_ = i;
        item->selected = true;
        HTREEITEM root = reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM node = FindNode(root, i);
        if (node) {
            Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
            previousNode_ = node;
        }
        MarkAncestors(item, 1);
        Redraw();
        return;
    }
}

// Sets or clears the mark on the items above `item`, not on `item` itself. The size changes only
// together with the flag, so repeated calls do not add up: a parent of size 9 goes to 10 with flag
// 1, stays 10 with another 1 and returns to 9 with 0. Headings have a fixed font in DrawItem, so
// the mark shows on page items that have pages below them.
void CUtilExpandMenuView::MarkAncestors(CMenuItem* item, int flag)
{
    CMenuItem* parent = item ? shown_.FindById(item->parentItemId) : nullptr;
    int guard = 0;
    // A parent id of 0 ends the chain. The limit of 64 steps ends it too when parent ids form a
    // ring, such as 1 under 2 and 2 under 1.
    while (parent && item->parentItemId != 0 && guard++ < 64) {
        if (parent->fontBold != flag) {
            parent->fontBold = flag;
            parent->fontSize += flag ? 1 : -1;
        }
        item = parent;
        parent = item->parentItemId != 0 ? shown_.FindById(item->parentItemId) : nullptr;
    }
}

void CUtilExpandMenuView::Redraw()
{
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Keeps three things in step: current_, the `selected` flags and the node selected in the tree. A
// heading opens or closes without becoming current; a page item becomes current unless the old or
// the new plug-in refuses.
void CUtilExpandMenuView::OnSelectionChanged(NMTREEVIEWW* change)
{
    if (busy_)
        return;
    HTREEITEM node = change->itemNew.hItem;
    int index = ItemIndexOf(node);
    CMenuItem* item = shown_.At(index);
    if (!item)
        return;
    if (item->IsHeading()) {
        Send(TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(node));
        // The selection goes back to the current page's node. Selecting a node makes the
        // tree open the headings above it, so a page under a heading just closed is not
        // selected again: no node is, and the heading can be selected (and opened) anew.
        HTREEITEM back = previousNode_ && previousNode_ != node && IsNodeShown(previousNode_) ? previousNode_ : nullptr;
        // This comes back into OnSelectionChanged before it returns. The nested call ends early:
        // the current page's node matches current_, and a null node has no item.
        Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(back));
        return;
    }
    if (index == current_) {
        MarkAncestors(item, 1);
        previousNode_ = node;
        return;
    }
    CMenuItem* old = shown_.At(current_);
    int oldIndex = current_;
    // The new item is current while the plug-ins are asked, so CurrentItem already returns it
    // during Leave. A refusal undoes this and both flags.
    current_ = index;
    if (old)
        old->selected = false;
    item->selected = true;
    if (old) {
        bool refused = false;
        bool oldLeft = false;
        if (old->dll.IsLoaded()) {
            // Only PLUGIN_REFUSED keeps the old page. Any other result, an error included, counts
            // as having left it.
            refused = Leave(*old) == PLUGIN_REFUSED;
            oldLeft = !refused;
        }
        // The new page is asked after the old one has left. If it refuses, the old page is already
        // hidden and has to be shown again below, which is what oldLeft records.
        if (!refused && item->dll.IsLoaded() && item->dll.CheckMenuState)
            refused = item->dll.CheckMenuState() == PLUGIN_REFUSED;
        if (refused) {
            current_ = oldIndex;
            old->selected = true;
            item->selected = false;
            // current_ already names the old item again, so the nested notification takes the
            // short way out and calls no plug-in.
            if (previousNode_)
                Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(previousNode_));
            if (oldLeft)
                old->dll.ChangeMenuState(menustate::kShow);
            Redraw();
            return;
        }
    }
    pressed_ = -1;
    pointed_ = index;
    // Clearing comes before setting. When both pages share a parent, the reverse order would leave
    // that parent unmarked.
    if (old)
        MarkAncestors(old, 0);
    MarkAncestors(item, 1);
    previousNode_ = node;
    if (item->dll.IsLoaded())
        item->dll.ChangeMenuState(menustate::kShow);
    Redraw();
}

int CUtilExpandMenuView::CallMenuItemFunction(int itemId, int function, wchar_t* buffer)
{
    CMenuItem* item = shown_.FindById(itemId);
    if (!item)
        return PLUGIN_NO_FUNCTION;
    if (function == 1) {
        if (!buffer)
            return -5000;
        // The whole 256 characters are cleared, so the buffer must be that large. At most 255 are
        // copied: a name of 300 is cut and still ends in a zero.
        std::fill(buffer, buffer + 256, L'\0');
        std::wstring name = item->GetItemName();
        name.copy(buffer, std::min<size_t>(name.size(), 255));
        return 1;
    }
    if (!item->dll.IsLoaded())
        return PLUGIN_NOT_LOADED;
    if (!item->dll.CallFunction)
        return PLUGIN_NO_FUNCTION;
    return item->dll.CallFunction(function, buffer);
}

// current_ is left as it is, so ShowCurrentItem can bring the same page back afterwards.
int CUtilExpandMenuView::LeaveCurrentItem()
{
    CMenuItem* item = CurrentItem();
    if (!item)
        return 0;
    if (!item->dll.IsLoaded())
        return -1;
    return Leave(*item);
}

// The item's plug-in must be loaded, as ChangeMenuState is called without a test; both callers
// check this first. With a host, the result is the one LeavePage returns.
int CUtilExpandMenuView::Leave(CMenuItem& item)
{
    auto leave = [&item]() { return item.dll.ChangeMenuState(menustate::kLeave); };
    return host_ ? host_->LeavePage(leave) : leave();
}

int CUtilExpandMenuView::ShowCurrentItem()
{
    CMenuItem* item = CurrentItem();
    if (!item)
        return 0;
    if (!item->dll.IsLoaded())
        return -1;
    return item->dll.ChangeMenuState(menustate::kShow);
}

void CUtilExpandMenuView::FinalizePlugins()
{
    if (finalized_)
        return;
    // Set before the work starts, so that a call arriving while plug-in windows are being
    // destroyed does nothing. Resetting current_ likewise leaves no current item during that time.
    finalized_ = true;
    current_ = -1;
    HWND pageArea = pageArea_;
    FinalizeMenuItems(shown_, unavailable_, [pageArea]() {
        // Windows of the plug-ins that outlive their Finalize go before their code does.
        if (!pageArea || !::IsWindow(pageArea))
            return;
        HWND child;
        // Destroying the first child makes the next one first. DestroyWindow fails for a window of
        // another thread, and without the break the loop would then meet the same child for ever.
        while ((child = ::GetWindow(pageArea, GW_CHILD)) != nullptr)
            if (!::DestroyWindow(child))
                break;
    });
}

void CUtilExpandMenuView::OnDestroy()
{
    FinalizePlugins();
}

void CUtilExpandMenuView::OnMainWindowShown()
{
    if ((!menuFileUnreadable_ && !menuFileInPart_ && notLoaded_.empty()) || warned_)
        return;
    warned_ = true;
    Post(WM_MENU_FILE_UNREADABLE);
}

void CUtilExpandMenuView::WarnMenuFileUnreadable()
{
    // The main frame writes its message box interface through this pointer, so the request must be
    // sent, not posted. If the pointer stays null, nothing is reported.
    IMessageBox* box = nullptr;
    if (mainFrame_)
        ::SendMessageW(mainFrame_, WM_UTIL_REQUEST_INTERFACE, REQ_MESSAGE_BOX, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    auto text = [this](const MenuMessage& message) {
        std::wstring format;
        if (texts_.GetLangString(LANG_MSG, message.number, format) != 0 || format.empty())
            format = message.english;
        return format;
    };
    if (menuFileUnreadable_ || menuFileInPart_) {
        const std::wstring format = text(menuFileInPart_ ? kMenuFileInPart : kMenuFileUnreadable);
        // Only the file name is shown: "C:\Menu\MENUITEM.DAT" becomes "MENUITEM.DAT", and a path
        // without a separator stays whole.
        const size_t slash = menuPath_.find_last_of(L"\\/");
        const std::wstring name = slash == std::wstring::npos ? menuPath_ : menuPath_.substr(slash + 1);
        box->Show(mainFrame_, MSGBOX_WARNING, FormatLangText(format, {name}).c_str(), nullptr);
    }
    // A library that did not load is no fault of the menu file: it is named on its own.
    if (!notLoaded_.empty()) {
        std::wstring names;
        // The first name gets no separator, so two libraries read "A.DLL, B.DLL".
        for (const std::wstring& name : notLoaded_)
            names += (names.empty() ? L"" : L", ") + name;
        const std::wstring format = text(notLoaded_.size() == 1 ? kLibraryNotLoaded : kLibrariesNotLoaded);
        box->Show(mainFrame_, MSGBOX_WARNING, FormatLangText(format, {names}).c_str(), nullptr);
    }
}

// The focus goes to the current plug-in's view, or to the page area when the plug-in is not loaded
// or its view is no living window. If neither exists, no window gets the focus.
void CUtilExpandMenuView::HandOnFocus()
{
    CMenuItem* item = CurrentItem();
    HWND target = nullptr;
    if (item && item->dll.IsLoaded())
        target = static_cast<HWND>(item->dll.GetActiveView());
    if (!target || !::IsWindow(target))
        target = pageArea_;
    ::SetFocus(target && ::IsWindow(target) ? target : nullptr);
}

void CUtilExpandMenuView::OnMouseMove(UINT keys, POINT point)
{
    if (busy_)
        return;
    RECT client = ClientRect();
    POINT screen = point;
    ::ClientToScreen(Handle(), &screen);
    // The mouse is captured while it is over the pane, so the move that leaves the pane still
    // arrives here and can end the highlight.
    if (::WindowFromPoint(screen) != Handle() || !::PtInRect(&client, point)) {
        if (captured_) {
            // ReleaseCapture sends WM_CAPTURECHANGED during the call, and its handler clears the
            // pointed and pressed rows and repaints.
            captured_ = false;
            ::ReleaseCapture();
        }
    } else if (!captured_) {
        captured_ = true;
        ::SetCapture(Handle());
    }
    TVHITTESTINFO hit = {};
    hit.pt = point;
    HTREEITEM node = reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The text, the space right of it and the indent count as the row; the expand button does not.
    if (!node || !(hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)))
        return;
    int index = ItemIndexOf(node);
    pointed_ = index;
    // The test is for equality, so a row does not look pressed while Shift, Ctrl or another button
    // is held too.
    pressed_ = keys == MK_LBUTTON ? index : -1;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT CUtilExpandMenuView::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT client = ClientRect();
        DrawBackground(dc, client, client);
        // Returning 1 tells Windows that the background is done, so it does not erase over the
        // picture.
        return 1;
    }
    case WM_CAPTURECHANGED:
        if (!busy_) {
            captured_ = false;
            pointed_ = -1;
            pressed_ = -1;
            ::InvalidateRect(Handle(), nullptr, FALSE);
        }
        break;
    case WM_SETFOCUS:
        if (!busy_) {
            // With no node selected (the current page lies under a closed heading) the tree
            // would select its first node on getting the focus, and so open that heading
            // again; the focus goes on to the page anyway.
            LRESULT r = Send(TVM_GETNEXTITEM, TVGN_CARET) ? DefaultProc(msg, wp, lp) : 0;
            HandOnFocus();
            return r;
        }
        return 0;
    case WM_MENU_FILE_UNREADABLE:
        WarnMenuFileUnreadable();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
        // The input stops here, before the tree sees it; selection changes and expanding by other
        // ways are refused in OnReflectedNotify.
        if (busy_)
            return 0;
        break;
    default:
        break;
    }
    return Window::WindowProc(msg, wp, lp);
}

bool CUtilExpandMenuView::OnReflectedNotify(NMHDR* header, LRESULT* result)
{
    switch (header->code) {
    case TVN_SELCHANGEDW:
        *result = 0;
        OnSelectionChanged(reinterpret_cast<NMTREEVIEWW*>(header));
        return true;
    // For this notification and for TVN_ITEMEXPANDINGW, TRUE in the result forbids the change.
    case TVN_SELCHANGINGW:
        *result = busy_ ? TRUE : FALSE;
        return true;
    case TVN_ITEMEXPANDINGW:
        *result = busy_ ? TRUE : FALSE;
        return true;
    // Opening a heading can bring up the horizontal scroll bar. It is hidden with drawing locked
    // so that it does not flash, and then the whole pane is repainted.
    case TVN_ITEMEXPANDEDW:
        ::LockWindowUpdate(Handle());
        ::ShowScrollBar(Handle(), SB_HORZ, FALSE);
        ::LockWindowUpdate(nullptr);
        ::InvalidateRect(Handle(), nullptr, TRUE);
        *result = 0;
        return true;
    case NM_CUSTOMDRAW:
        *result = OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(header));
        return true;
    default:
        return false;
    }
}

// `area` limits the plain fill and the strip above the picture, but not the picture itself or the
// strip to its right. DrawItem therefore sets a clip region before it calls this for one row.
void CUtilExpandMenuView::DrawBackground(HDC dc, const RECT& client, const RECT& area)
{
    SIZE size = BitmapSize(background_);
    int paneHeight = client.bottom - client.top;
    if (!background_ || size.cy <= 0) {
        ::FillRect(dc, &area, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return;
    }
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, background_);
    // In a pane 600 high, a picture of 400 starts at 200 and the strip above takes the colour of
    // its top left pixel. A picture of 700 starts at -100 and loses its upper part.
    int top = paneHeight - size.cy;  // anchored at the bottom
    if (top > 0) {
        HBRUSH fill = ::CreateSolidBrush(PixelOf(memory, 0, 0));
        RECT above = {area.left, area.top, area.right, std::min<LONG>(area.bottom, top)};
        if (above.bottom > above.top)
            ::FillRect(dc, &above, fill);
        ::DeleteObject(fill);
    }
    int width = client.right - client.left;
    ::BitBlt(dc, 0, top, std::min<int>(width, size.cx), size.cy, memory, 0, 0, SRCCOPY);
    // A pane wider than the picture continues to the right in the colour of the picture's top
    // right pixel.
    if (width > size.cx) {
        RECT right = {size.cx, std::max<LONG>(top, 0), client.right, client.bottom};
        HBRUSH fill = ::CreateSolidBrush(PixelOf(memory, size.cx - 1, 0));
        ::FillRect(dc, &right, fill);
        ::DeleteObject(fill);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CUtilExpandMenuView::DrawItem(HDC dc, HTREEITEM node, const RECT& itemRect, UINT state)
{
    int index = ItemIndexOf(node);
    CMenuItem* item = shown_.At(index);
    RECT client = ClientRect();
    RECT rect = {client.left, itemRect.top, client.right, itemRect.bottom};
    // The background behind the item.
    HRGN clip = ::CreateRectRgnIndirect(&rect);
    ::SelectClipRgn(dc, clip);
    DrawBackground(dc, client, rect);
    ::SelectClipRgn(dc, nullptr);
    ::DeleteObject(clip);
    if (!item)
        return;

    // indent_ has five entries, so items deeper than 4 share the last one: depth 6 is indented
    // like depth 4.
    int depth = std::min(std::max(item->depth, 0), 4);
    RECT narrow = rect;
    narrow.left += indent_[depth];
    narrow.right -= indent_[depth];

    // The current row wins over the pressed one, and that over the pointed one, as a row can be
    // all three at once.
    HBITMAP itemBitmap = nullptr;
    if (index == current_)
        itemBitmap = selectedBitmap_;
    else if (index == pressed_)
        itemBitmap = selectingBitmap_;
    else if (index == pointed_)
        itemBitmap = pointedBitmap_;
    DrawBitmap(dc, itemBitmap, narrow.left, narrow.top, client.right - client.left, rect.bottom - rect.top, stretch_,
               transparent_, 1, 1);

    LOGFONTW lf = {};
    HFONT base = font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::GetObjectW(base, sizeof lf, &lf);
    std::wcsncpy(lf.lfFaceName, L"Meiryo UI", LF_FACESIZE - 1);
    int points = 0;
    COLORREF color;
    if (item->IsHeading()) {
        lf.lfWeight = FW_BOLD;
        points = 10;
        color = RGB(0, 0, 160);
    } else {
        lf.lfWeight = item->fontBold == 1 ? FW_BOLD : FW_NORMAL;
        points = item->fontSize;
        color = item->selected ? item->selectedTextColor : item->textColor;
    }
    // 10 points at 96 dpi give a height of -13. With 0 points the height of the base font stays.
    if (points != 0)
        lf.lfHeight = -::MulDiv(points, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT font = ::CreateFontIndirectW(&lf);
    // The old font is kept because a font cannot be deleted properly while it is selected in a
    // device context.
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, color);
    RECT textRect = narrow;
    // Leaves room for the heading glyph, which is drawn at the row's left edge; page items keep
    // the same gap.
    textRect.left += 12;
    ::DrawTextW(dc, item->name.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);

    if (item->IsHeading()) {
        HBITMAP glyph = (state == 3) ? expandedGlyph_ : collapsedGlyph_;
        SIZE g = BitmapSize(glyph);
        // Centres the glyph in the row: a glyph 9 high in a row of 20 starts 5 below the top.
        int y = narrow.top + ((narrow.bottom - narrow.top) - g.cy) / 2;
        DrawBitmap(dc, glyph, narrow.left, y, 0, 0, false, true, 0, 0);
    }
}

LRESULT CUtilExpandMenuView::OnCustomDraw(NMTVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Without this answer the tree would not send the item stage, and the rows would get the
        // control's own look.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        HTREEITEM node = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
        UINT state = 0;
        UINT nodeState = static_cast<UINT>(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node), TVIS_EXPANDED));
        int index = ItemIndexOf(node);
        // 3 makes DrawItem choose the glyph of an open heading. It is tested first, so an open
        // node gets it even when it has the focus.
        if (nodeState & TVIS_EXPANDED)
            state = 3;
        else if (index == current_)
            state = 1;
        else if (draw->nmcd.uItemState & CDIS_FOCUS)
            state = 2;
        DrawItem(draw->nmcd.hdc, node, draw->nmcd.rc, state);
        // DrawItem has painted the whole row, so the control must not draw its own text over it.
        return CDRF_SKIPDEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}
