#pragma once
// The program's flat green-and-orange look for push buttons, check boxes and radio buttons. A
// per-thread hook on window creation subclasses every such control as it is created; the subclass tracks the
// control's state and paints it. Edits, combo boxes and other controls keep the system's look.
#include <windows.h>

namespace stripetuner {

// State flags of a skinned control.
enum SkinState : unsigned {
    kSkinDisabled = 0x01,
    kSkinPressed = 0x02,
    kSkinHot = 0x04,
    kSkinFocused = 0x08,
    kSkinDefault = 0x10,
    kSkinChecked = 0x20,
    kSkinIndeterminate = 0x40,
};

enum SkinKind { kSkinPushButton = 0, kSkinCheckBox = 1, kSkinRadio = 2, kSkinNone = -1 };

struct SkinNode {
    SkinNode* next;
    HWND window;
    int kind;
    unsigned state;
    WNDPROC previous;
    wchar_t caption[101];
    bool detached;  // another subclass sits above us: the node only passes messages on
};

// window null: the calling thread's windows and every window it creates from now on (on) or
// none (off); a window: that window alone. Loads or deletes the skin's bitmaps.
LRESULT InstallSkin(HWND window, bool on);
SkinNode* SkinWindow(HWND window);
void UnskinWindow(HWND window);
// The node of a skinned window of this thread, or null.
SkinNode* FindSkinNode(HWND window);
// The kind a window is skinned as, or kSkinNone.
int SkinKindOf(HWND window);
// How many times the skin's hook has run on this thread: it runs as windows are made, not for
// every message.
unsigned SkinHookRuns();

LRESULT CALLBACK SkinWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace stripetuner
