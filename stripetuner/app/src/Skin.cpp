#include "Skin.h"

#include "SkinPainter.h"

#include <cwchar>

namespace stripetuner {

namespace {

struct ThreadSkin {
    HHOOK hook = nullptr;
    SkinNode* head = nullptr;
    unsigned hookRuns = 0;
};

thread_local ThreadSkin t_skin;

// The original procedure of a button being created, until its WM_CREATE.
const wchar_t kPendingProp[] = L"StripetunerSkinPending";

// A button being created is skinned at its WM_CREATE, once the system has given it its caption
// and style; until then its own procedure runs unchanged.
LRESULT CALLBACK PendingWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kPendingProp));
    if (!original) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_CREATE || msg == WM_NCDESTROY) {
        RemovePropW(hwnd, kPendingProp);
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        // SkinWindow allocates from the heap: no exceptions.
        if (msg == WM_CREATE && SkinWindow(hwnd)) return CallWindowProcW(SkinWndProc, hwnd, msg, wp, lp);
    }
    return CallWindowProcW(original, hwnd, msg, wp, lp);
}

// Only the creation of windows calls into the skin: a hook on every message sent (as a
// call-window hook is) costs each message a trip through the system, and a settings dialog
// with its pages sends some thousands while it is made.
LRESULT CALLBACK CreateHook(int code, WPARAM wp, LPARAM lp) {
    ++t_skin.hookRuns;
    if (code == HCBT_CREATEWND) {
        HWND hwnd = reinterpret_cast<HWND>(wp);
        wchar_t cls[16] = L"";
        GetClassNameW(hwnd, cls, 16);
        if (_wcsicmp(cls, L"Button") == 0 && !GetPropW(hwnd, kPendingProp)) {
            LONG_PTR original = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
            if (original && SetPropW(hwnd, kPendingProp, reinterpret_cast<HANDLE>(original)))
                SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PendingWndProc));
        }
    }
    return CallNextHookEx(t_skin.hook, code, wp, lp);
}

BOOL CALLBACK SkinChild(HWND child, LPARAM on) {
    if (on) SkinWindow(child);
    else UnskinWindow(child);
    return TRUE;
}

BOOL CALLBACK SkinTop(HWND top, LPARAM on) {
    SkinChild(top, on);
    EnumChildWindows(top, SkinChild, on);
    return TRUE;
}

void Repaint(SkinNode* node) {
    if (!node || node->detached || !IsWindow(node->window)) return;
    HDC dc = GetDC(node->window);
    PaintSkinnedControl(node, dc);
    ReleaseDC(node->window, dc);
}

// A button of a system message box. The box sizes its buttons, and so itself and the room for
// its caption, from the buttons' window texts, which the skin would empty: they keep the
// system's look. The box's dialog procedure lives in user32.
bool InMessageBox(HWND window) {
    HWND box = GetParent(window);
    if (!box) return false;
    wchar_t cls[16] = L"";
    GetClassNameW(box, cls, 16);
    if (wcscmp(cls, L"#32770") != 0) return false;
    LONG_PTR proc = GetWindowLongPtrW(box, DWLP_DLGPROC);
    HMODULE module = nullptr;
    if (!proc || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     reinterpret_cast<LPCWSTR>(proc), &module))
        return false;
    return module == GetModuleHandleW(L"user32.dll");
}

void Unlink(SkinNode* node) {
    SkinNode** at = &t_skin.head;
    while (*at && *at != node) at = &(*at)->next;
    if (*at) *at = node->next;
}

}  // namespace

int SkinKindOf(HWND window) {
    wchar_t cls[32] = L"";
    GetClassNameW(window, cls, 32);
    if (_wcsicmp(cls, L"Button") != 0) return kSkinNone;
    LONG style = GetWindowLongW(window, GWL_STYLE);
    bool pushLike = (style & BS_PUSHLIKE) != 0;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return kSkinPushButton;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return pushLike ? kSkinPushButton : kSkinRadio;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return pushLike ? kSkinPushButton : kSkinCheckBox;
    }
    return kSkinNone;
}

unsigned SkinHookRuns() { return t_skin.hookRuns; }

SkinNode* FindSkinNode(HWND window) {
    for (SkinNode* n = t_skin.head; n; n = n->next)
        if (n->window == window) return n;
    return nullptr;
}

SkinNode* SkinWindow(HWND window) {
    if (!window || FindSkinNode(window)) return nullptr;
    int kind = SkinKindOf(window);
    if (kind == kSkinNone || InMessageBox(window)) return nullptr;
    SkinNode* node = static_cast<SkinNode*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(SkinNode)));
    if (!node) return nullptr;
    node->window = window;
    node->kind = kind;
    if (!IsWindowEnabled(window)) node->state |= kSkinDisabled;
    LONG style = GetWindowLongW(window, GWL_STYLE);
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) node->state |= kSkinDefault;
    LRESULT check = SendMessageW(window, BM_GETCHECK, 0, 0);
    if (check == BST_CHECKED) node->state |= kSkinChecked;
    if (check == BST_INDETERMINATE) node->state |= kSkinIndeterminate;
    GetWindowTextW(window, node->caption, 101);
    node->next = t_skin.head;
    t_skin.head = node;
    node->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinWndProc)));
    CallWindowProcW(node->previous, window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    return node;
}

void UnskinWindow(HWND window) {
    SkinNode* node = FindSkinNode(window);
    if (!node) return;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != &SkinWndProc) {
        // A later subclass keeps calling us: stay in its chain, just stop painting.
        node->detached = true;
        return;
    }
    Unlink(node);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(node->previous));
    if (node->caption[0]) CallWindowProcW(node->previous, window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(node->caption));
    HeapFree(GetProcessHeap(), 0, node);
    if (IsWindow(window)) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

LRESULT InstallSkin(HWND window, bool on) {
    LRESULT result = TRUE;
    if (!window) {
        if (on) {
            if (!t_skin.hook) {
                EnumThreadWindows(GetCurrentThreadId(), SkinTop, TRUE);
                t_skin.hook = SetWindowsHookExW(WH_CBT, CreateHook, nullptr, GetCurrentThreadId());
                result = t_skin.hook != nullptr;
            }
            LoadSkinBitmaps();
        } else {
            EnumThreadWindows(GetCurrentThreadId(), SkinTop, FALSE);
            if (t_skin.hook) {
                result = UnhookWindowsHookEx(t_skin.hook);
                t_skin.hook = nullptr;
            }
            DeleteSkinBitmaps();
        }
        return result;
    }
    if (on) {
        SkinWindow(window);
        LoadSkinBitmaps();
    } else {
        UnskinWindow(window);
        DeleteSkinBitmaps();
    }
    return result;
}

namespace {

LRESULT SkinMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    SkinNode* node = FindSkinNode(hwnd);
    if (!node) return DefWindowProcW(hwnd, msg, wp, lp);
    WNDPROC previous = node->previous;
    if (node->detached) {
        if (msg == WM_NCDESTROY) {
            Unlink(node);
            HeapFree(GetProcessHeap(), 0, node);
        }
        return CallWindowProcW(previous, hwnd, msg, wp, lp);
    }
    switch (msg) {
    case WM_SETTEXT: {
        LRESULT r = CallWindowProcW(previous, hwnd, msg, wp, lp);
        const wchar_t* text = reinterpret_cast<const wchar_t*>(lp);
        if (text && text[0]) {
            wcsncpy(node->caption, text, 100);
            node->caption[100] = 0;
            CallWindowProcW(previous, hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        }
        Repaint(node);
        return r;
    }
    case WM_PAINT: {
        // The system's painting and the skin's share one paint: where the system holds a
        // window's drawing until its paint ends (as Wine does), a skin drawn afterwards
        // through another DC would show only once the thread next waits for messages, and a
        // button repainted while the program is busy with the reader would stay a blank
        // system button until then.
        PAINTSTRUCT ps = {};
        HDC dc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(hwnd, &ps);
        LRESULT r = CallWindowProcW(previous, hwnd, msg, reinterpret_cast<WPARAM>(dc), lp);
        node = FindSkinNode(hwnd);
        if (node && !node->detached && IsWindow(hwnd)) PaintSkinnedControl(node, dc);
        if (!wp) EndPaint(hwnd, &ps);
        return r;
    }
    case BM_SETCHECK: {
        LRESULT r = CallWindowProcW(previous, hwnd, msg, wp, lp);
        node->state &= ~(kSkinChecked | kSkinIndeterminate);
        if (wp == BST_CHECKED) node->state |= kSkinChecked;
        if (wp == BST_INDETERMINATE) node->state |= kSkinIndeterminate;
        Repaint(node);
        return r;
    }
    case BM_SETSTATE: {
        LRESULT r = CallWindowProcW(previous, hwnd, msg, wp, lp);
        if (wp) node->state |= kSkinPressed;
        else node->state &= ~kSkinPressed;
        Repaint(node);
        return r;
    }
    case BM_SETSTYLE: {
        LRESULT r = CallWindowProcW(previous, hwnd, msg, wp, lp);
        Repaint(node);
        return r;
    }
    }
    LRESULT r = CallWindowProcW(previous, hwnd, msg, wp, lp);
    node = FindSkinNode(hwnd);
    if (!node || !IsWindow(hwnd)) return r;
    bool repaint = true;
    switch (msg) {
    case WM_DESTROY:
        UnskinWindow(hwnd);
        return r;
    case WM_NCDESTROY:
        if ((node = FindSkinNode(hwnd)) != nullptr) {
            Unlink(node);
            HeapFree(GetProcessHeap(), 0, node);
        }
        return r;
    case WM_SETFOCUS: node->state |= kSkinFocused; break;
    case WM_KILLFOCUS: node->state &= ~kSkinFocused; break;
    case WM_ENABLE:
        if (wp) node->state &= ~kSkinDisabled;
        else node->state |= kSkinDisabled;
        break;
    case WM_MOUSEMOVE:
        if (!(wp & MK_LBUTTON) && !(node->state & kSkinHot)) {
            node->state |= kSkinHot;
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
        } else {
            repaint = false;
        }
        break;
    case WM_MOUSELEAVE: node->state &= ~kSkinHot; break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CAPTURECHANGED:
    case BM_CLICK:
        break;
    default: repaint = false; break;
    }
    if (repaint) Repaint(node);
    return r;
}

}  // namespace

LRESULT CALLBACK SkinWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return SkinMessage(hwnd, msg, wp, lp);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace stripetuner
