/*
 * Edits the sentinel characters of three tracks in a grid, and the prefixes, suffixes, preamble
 * and postamble through combo bindings, all backed by one configuration. The kSentinels table ties
 * each grid cell to its setting, and filling, refreshing and editing all look cells up there.
 * FillGrid creates the rows at initialisation, and Refresh later updates them in place.
 */
#include "PrePostamblePage.h"

#include "AppUi.h"
#include "stripetuner/CharNames.h"
#include "stripetuner/ReaderUi.h"

namespace stripetuner {

namespace {

// The setting of each grid cell by row and track; 0 for the cell that has none.
const uint8_t kSentinels[4][3] = {
    {kT1Start7, kT2Start7, kT3Start7},
    {kT1Start6, 0, kT3Start6},
    {kT1Start5, kT2Start5, kT3Start5},
    {kT1End, kT2End, kT3End},
};
// Runs parallel to the rows of kSentinels, so both must keep the same order.
const wchar_t* const kRowNames[4] = {L"7 Bits Start Sentinel", L"6 Bits Start Sentinel", L"5 Bits Start Sentinel",
                                     L"End Sentinel"};

}  // namespace

CPrePostamblePage::CPrePostamblePage(ReaderContext* ctx)
    : CSettingsPage(IDD_PREPOSTAMBLE_PAGE, ctx, "PrePost", 0x4002) {
    m_helpWithOwner = false;
    const struct { int edit, combo; uint8_t id; int limit; } strings[] = {
        {1062, 1064, kTrack1Prefix, 6}, {1066, 1068, kTrack1Suffix, 6}, {1054, 1056, kTrack2Prefix, 6},
        {1058, 1060, kTrack2Suffix, 6}, {1046, 1048, kTrack3Prefix, 6}, {1050, 1052, kTrack3Suffix, 6},
        {1041, 1043, kPreamble, 15},    {1042, 1044, kPostamble, 15},
    };
    // The bindings hold only ids and limits here. OnInitDialog attaches them, once the window and
    // its controls exist.
    for (const auto& s : strings)
        m_strings.push_back(std::make_unique<CharComboBinding>(s.edit, s.combo, s.id, s.limit, false));
}

BOOL CPrePostamblePage::OnInitDialog() {
    m_grid.Subclass(Item(IDC_SENTINEL_GRID));
    RECT r = m_grid.ClientRect();
    int w = r.right - r.left;
    // The first column takes a third of the width and each track two ninths: a width of 270 gives
    // 93 and three times 60.
    m_grid.InsertColumn(0, L"Bits\\Track", w / 3 + 3);
    m_grid.InsertColumn(1, L"Track 1", w * 2 / 9);
    m_grid.InsertColumn(2, L"Track 2", w * 2 / 9);
    m_grid.InsertColumn(3, L"Track 3", w * 2 / 9);
    for (auto& b : m_strings) b->Attach(Handle(), &Config());
    FillGrid();
    return TRUE;
}

void CPrePostamblePage::FillGrid() {
    m_grid.DeleteAllItems();
    for (int row = 0; row < 4; ++row) {
        std::vector<CellDesc> cells(4);
        cells[0].text = kRowNames[row];
        for (int t = 0; t < 3; ++t) {
            // Column 0 holds the row name, so track index t sits in column t + 1.
            CellDesc& c = cells[t + 1];
            uint8_t id = kSentinels[row][t];
            if (id == 0) {
                // Only the cells with a setting are made editable, so this one keeps the default
                // kind.
                c.text = L"INVALID";
            } else {
                c.kind = kCellEdit;
                c.limit = 1;
                c.text = std::wstring(1, static_cast<wchar_t>(Config().Get(id)));
            }
        }
        m_grid.InsertRow(row, cells);
    }
}

void CPrePostamblePage::Refresh() {
    // Until FillGrid has added its four rows there are no cells to update, and only the strings
    // are refreshed.
    if (m_grid.GetItemCount() == 4) {
        for (int row = 0; row < 4; ++row)
            for (int t = 0; t < 3; ++t) {
                uint8_t id = kSentinels[row][t];
                if (!id) continue;
                std::wstring text(1, static_cast<wchar_t>(Config().Get(id)));
                m_grid.SetItemText(row, t + 1, text);
                // The text is kept twice, in the list view and in the cell description, and both
                // must change together.
                if (CellDesc* c = m_grid.GetCell(row, t + 1)) c->text = text;
            }
    }
    for (auto& b : m_strings) b->Show();
    ApplySecurityLevel();
}

// Acts only for the secure family. Level '0' hands FALSE to the callback for each child window and
// levels '1' to '4' hand it TRUE; another level leaves the controls as they are.
void CPrePostamblePage::ApplySecurityLevel() {
    if (Config().family != kFamilySecure) return;
    uint8_t level = Config().Get(kSecurityLevel);
    if (level == '0') EnumChildWindows(Handle(), EnableAllChildren, FALSE);
    else if (level >= '1' && level <= '4') EnumChildWindows(Handle(), EnableAllChildren, TRUE);
}

bool CPrePostamblePage::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == IDC_SENTINEL_GRID && header->code == LVN_ENDLABELEDITW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        int row = info->item.iItem, col = info->item.iSubItem;
        // The bounds are tested before the table is read. The name column, a position outside the
        // grid and the cell without a setting all give 0 and store nothing. Row 3, column 2 gives
        // kT2End.
        uint8_t id = row >= 0 && row < 4 && col >= 1 && col <= 3 ? kSentinels[row][col - 1] : 0;
        if (id) {
            // A cell shows its byte as the character of the same code: a character beyond one
            // byte has no byte that would show as itself.
            if (info->item.pszText && wcslen(info->item.pszText) == 1 && info->item.pszText[0] <= 0xFF) {
                Config().Set(id, static_cast<uint8_t>(info->item.pszText[0]));
            } else {
                ShowTimedMessage("You should input one valid character!");
                // The configuration was not touched, so its byte is the value to put back in both
                // copies of the cell text.
                std::wstring old(1, static_cast<wchar_t>(Config().Get(id)));
                m_grid.SetItemText(row, col, old);
                if (CellDesc* c = m_grid.GetCell(row, col)) c->text = old;
            }
        }
        *result = 0;
        return true;
    }
    return CSettingsPage::OnNotify(header, result);
}

bool CPrePostamblePage::OnCommand(UINT id, UINT code, HWND control) {
    // The first binding that takes the notification ends the search; the rest goes to the base
    // page.
    for (auto& b : m_strings)
        if (b->OnComboNotify(id, code)) return true;
    return CSettingsPage::OnCommand(id, code, control);
}

void CPrePostamblePage::OnDefaultPage() {
    ResetStringDefaults(Config());
    Refresh();
    SetFocus(Item(m_defaultId));
}

}  // namespace stripetuner
