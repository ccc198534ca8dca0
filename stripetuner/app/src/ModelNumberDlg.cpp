/*
 * Turns a typed model number into an interface type and runs the white dialog with rounded corners
 * that asks for it. Initialisation shapes the window, measures the explanation and places the edit
 * below it; painting then reuses the stored text rectangle. OK stores a type only when the parser
 * accepts the text, so InterfaceType() carries an answer once the dialog has ended with IDOK.
 */
#include "ModelNumberDlg.h"

#include "AppUi.h"
#include "stripetuner/ReaderUi.h"

namespace stripetuner {

namespace {
const wchar_t kExplanation[] =
    L"The utility can't identify the correct interface for your reader. Please reconfirm that the connector and com "
    L"port are correct, or enter reader model number below";
}  // namespace

// The length test comes first because substr and text[7] need at least eight characters.
// "RLX4-713" has the accepted head "RLX4-71" and '3' at index 7, so it gives 2. The comparison is
// case-sensitive, and characters after the eighth are not looked at. The digits do not map in
// sequence: '5' gives 5 and '6' gives 4.
int InterfaceTypeOfModelNumber(const std::string& text) {
    if (text.size() < 8 || text.size() > 18) return -1;
    std::string head = text.substr(0, 7);
    if (head != "RLX4-71" && head != "RLW4-71" && head != "RLN4-71" && head != "RLQ4-71") return -1;
    switch (text[7]) {
    case '2': return 1;
    case '3': return 2;
    case '4': return 3;
    case '5': return 5;
    case '6': return 4;
    default: return 0;
    }
}

BOOL CModelNumberDlg::OnInitDialog() {
    RECT r = ClientRect();
    // The region is in window coordinates: it is laid over the client area, where the border
    // is painted, so that the dialog frame around it never takes the border's right and
    // bottom edges.
    RECT window;
    GetWindowRect(Handle(), &window);
    POINT client = {0, 0};
    ClientToScreen(Handle(), &client);
    // These are the widths of the frame left of and above the client area: a window at x 100 whose
    // client area starts at 103 gives dx 3.
    const int dx = client.x - window.left, dy = client.y - window.top;
    // The region leaves out its last row and column: one more takes in the whole client area.
    HRGN region = CreateRoundRectRgn(dx, dy, dx + r.right + 1, dy + r.bottom + 1, 80, 80);
    // The system owns the region after this call, so it is not deleted here.
    SetWindowRgn(Handle(), region, TRUE);
    m_editFont = CreateFontW(20, 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    HWND edit = Item(IDC_MODEL_EDIT);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_editFont), TRUE);
    // The explanation fills the top, 20 pixels inside the border; the edit sits centred below it.
    m_textRect = {20, 20, r.right - 20, r.bottom};
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, GetFont());
    // DT_CALCRECT draws nothing and only moves the rectangle's bottom to fit the wrapped text. The
    // font must be the one OnPaint selects, or the lines would wrap differently from the
    // measurement.
    RECT measure = m_textRect;
    DrawTextW(dc, kExplanation, -1, &measure, DT_WORDBREAK | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    m_textRect.bottom = measure.bottom;
    RECT er;
    GetWindowRect(edit, &er);
    int ew = er.right - er.left, eh = er.bottom - er.top;
    SetWindowPos(edit, nullptr, (r.right - ew) / 2, measure.bottom + 6, ew, eh, SWP_NOZORDER);
    CenterOnParent();
    return TRUE;
}

HBRUSH CModelNumberDlg::OnCtlColor(UINT msg, HDC dc, HWND control) {
    if (msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN)
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return nullptr;
}

bool CModelNumberDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT r = ClientRect();
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN pen = CreatePen(PS_SOLID, 3, 0x000000);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The pen is three pixels wide and centred on the outline, so the inset of one pixel keeps the
    // whole stroke inside the client area.
    RoundRect(dc, 1, 1, r.right - 1, r.bottom - 1, 80, 80);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetFont());
    RECT text = m_textRect;
    DrawTextW(dc, kExplanation, -1, &text, DT_WORDBREAK);
    SelectObject(dc, oldFont);
    EndPaint(Handle(), &ps);
    return true;
}

void CModelNumberDlg::OnOK() {
    std::string text = Narrow(ItemText(IDC_MODEL_EDIT));
    if (text.empty()) {
        ShowTimedMessage("Please Input Model Number!");
        return;
    }
    int type = InterfaceTypeOfModelNumber(text);
    // Only -1 is refused. A valid head with an unknown eighth character gives 0, which is stored
    // and closes the dialog like the other types.
    if (type < 0) {
        ShowTimedMessage("Unknown Model Number!");
        return;
    }
    m_type = type;
    if (m_editFont) {
        // The edit lets go of the font before it is deleted, and the null pointer keeps the
        // destructor from deleting it a second time.
        SendMessageW(Item(IDC_MODEL_EDIT), WM_SETFONT, 0, FALSE);
        DeleteObject(m_editFont);
        m_editFont = nullptr;
    }
    EndDialog(IDOK);
}

}  // namespace stripetuner
