/*
 * Edits a string of bytes in an edit control, showing named bytes by their names. The bytes are
 * the real content and the control's text is only a picture of them, rebuilt by Redisplay. Caret,
 * anchor and moving end are indexes into the bytes, not text positions, and two helpers convert
 * between the two. Keys and mouse change this state first, then redraw; edits by the user also
 * report through onChange.
 */
#include "CharEdit.h"

#include "AppUi.h"
#include "stripetuner/CharNames.h"

#include <windowsx.h>

namespace stripetuner {

namespace {

int ShownLength(uint8_t b) {
    int index;
    return FindCharName(b, index) ? CharNameLength(index) : 1;
}

}  // namespace

// With a plain byte, a byte whose name has four characters and another plain byte, index 2 is at
// text position 1 + 4 = 5.
int CCharEdit::TextPosOf(const Bytes& bytes, size_t index) {
    int pos = 0;
    for (size_t i = 0; i < index && i < bytes.size(); ++i) pos += ShownLength(bytes[i]);
    return pos;
}

size_t CCharEdit::IndexAtTextPos(const Bytes& bytes, int pos) {
    int at = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        int len = ShownLength(bytes[i]);
        // A position inside a name snaps to one of its ends. For a four-character name starting at
        // 1, position 3 gives the byte itself (2 is not above 2) and position 4 the index after
        // it.
        if (pos < at + len) return pos - at > len / 2 ? i + 1 : i;
        at += len;
    }
    return bytes.size();
}

void CCharEdit::Redisplay() {
    if (!IsWindow()) return;
    std::wstring text = Wide(BytesToText(m_bytes));
    // DefaultProc is used because the text belongs to the control, while the bytes stay untouched.
    DefaultProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    int caret = TextPosOf(m_bytes, m_caret);
    if (m_anchor != m_moving) {
        DefaultProc(EM_SETSEL, TextPosOf(m_bytes, m_anchor), TextPosOf(m_bytes, m_moving));
    } else {
        DefaultProc(EM_SETSEL, caret, caret);
    }
    DefaultProc(EM_SCROLLCARET, 0, 0);
}

void CCharEdit::Changed() {
    Redisplay();
    if (GetFocus() != Handle()) SetFocus(Handle());
    if (onChange) onChange();
}

// Bytes beyond the limit are cut off and the caret goes to the end. onChange is not called, so
// loading a value does not report it as an edit.
void CCharEdit::SetBytes(const Bytes& bytes) {
    m_bytes = bytes;
    if (m_bytes.size() > m_limit) m_bytes.resize(m_limit);
    m_caret = m_anchor = m_moving = m_bytes.size();
    Redisplay();
    if (IsWindow() && IsWindowVisible(Handle())) SetFocus(Handle());
}

void CCharEdit::Clear() {
    m_bytes.clear();
    m_caret = m_anchor = m_moving = 0;
    Redisplay();
}

bool CCharEdit::InsertAtCaret(uint8_t c) {
    // A one-character field replaces its byte instead of refusing the new one.
    if (m_limit == 1) {
        m_bytes.clear();
        m_caret = 0;
    }
    if (m_bytes.size() >= m_limit) {
        AppMessageBox(Handle(), "Exceed the maximum range.", ProgramTitle(), MB_OK);
        return false;
    }
    if (m_caret > m_bytes.size()) m_caret = m_bytes.size();
    m_bytes.insert(m_bytes.begin() + m_caret, c);
    ++m_caret;
    m_anchor = m_moving = m_caret;
    return true;
}

void CCharEdit::InsertChar(uint8_t byte) {
    InsertAtCaret(byte);
    Changed();
}

bool CCharEdit::DeleteSelection() {
    if (m_anchor == m_moving) return false;
    size_t a = std::min(m_anchor, m_moving), b = std::max(m_anchor, m_moving);
    if (b > m_bytes.size()) b = m_bytes.size();
    if (a < b) m_bytes.erase(m_bytes.begin() + a, m_bytes.begin() + b);
    m_caret = m_anchor = m_moving = a;
    return true;
}

void CCharEdit::OnChar(uint8_t c) {
    // The selection goes first, so typing over it works even in a full field.
    DeleteSelection();
    InsertAtCaret(c);
    Changed();
}

size_t CCharEdit::ByteAtPoint(LPARAM lp) {
    LRESULT r = DefaultProc(EM_CHARFROMPOS, 0, lp);
    return IndexAtTextPos(m_bytes, LOWORD(r));
}

LRESULT CCharEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return HandleMessage(msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

LRESULT CCharEdit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case EM_LIMITTEXT:
        m_limit = wp ? wp : 0x7FFFFFFE;
        // The control's own limit is lifted, since it would count shown characters, and a name
        // takes several for one byte. InsertAtCaret keeps the limit in bytes.
        return DefaultProc(EM_LIMITTEXT, 0, 0);
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case WM_GETDLGCODE:
        if (lp) {
            const MSG* m = reinterpret_cast<const MSG*>(lp);
            // Tab is left to the base class, so that it can still move between the dialog's
            // controls.
            if ((m->message == WM_KEYDOWN || m->message == WM_CHAR) && m->wParam == VK_TAB) break;
        }
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_CHAR:
        // Backspace was already handled as WM_KEYDOWN; here it would be stored as a byte. Other
        // control characters, such as Enter's 13, are stored.
        if (wp == VK_BACK) return 0;
        OnChar(static_cast<uint8_t>(wp));
        return 0;
    case WM_KEYDOWN:
        switch (wp) {
        case VK_BACK:
        case VK_DELETE:
            if (!DeleteSelection()) {
                if (wp == VK_BACK && m_caret > 0) {
                    m_bytes.erase(m_bytes.begin() + (m_caret - 1));
                    --m_caret;
                } else if (wp == VK_DELETE && m_caret < m_bytes.size()) {
                    m_bytes.erase(m_bytes.begin() + m_caret);
                } else {
                    // Nothing to delete at this end of the bytes, so no change is reported.
                    return 0;
                }
                m_anchor = m_moving = m_caret;
            }
            Changed();
            return 0;
        case VK_LEFT:
        case VK_UP:
            if (m_caret > 0) --m_caret;
            m_anchor = m_moving = m_caret;
            Redisplay();
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            if (m_caret < m_bytes.size()) ++m_caret;
            m_anchor = m_moving = m_caret;
            Redisplay();
            return 0;
        }
        // Keys such as Home and End are swallowed, because the control would move its own caret
        // away from m_caret.
        return 0;
    case WM_LBUTTONDOWN: {
        AppWait(100);
        DefaultProc(msg, wp, lp);
        // Capture keeps the moves and the release coming when a drag leaves the control.
        SetCapture(Handle());
        size_t at = ByteAtPoint(lp);
        m_anchor = m_moving = m_caret = at;
        return 0;
    }
    case WM_LBUTTONUP: {
        AppWait(100);
        size_t at = ByteAtPoint(lp);
        // The anchor stays where the press put it, so a release elsewhere leaves the bytes between
        // selected.
        m_caret = at;
        m_moving = at;
        if (GetCapture() == Handle()) ReleaseCapture();
        Redisplay();
        return 0;
    }
    case WM_MOUSEMOVE:
        if ((wp & MK_LBUTTON) && GetCapture() == Handle()) {
            m_moving = ByteAtPoint(lp);
            Redisplay();
        }
        return 0;
    // Swallowed, because the control's own handling would change its text or selection without the
    // bytes and indexes following.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
        return 0;
    }
    return Window::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
