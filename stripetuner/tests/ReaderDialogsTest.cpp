#include "stripetuner/ReaderDialogs.h"
#include "stripetuner/ReaderUi.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

using namespace stripetuner;

namespace {

// What a thread timer saw of the dialog that was up while a modal call ran.
struct Seen {
    std::wstring text;
    RECT textRect = {};
    bool hadOk = false;
    bool clickOk = false;
} g_seen;

HWND FindOwnDialog() {
    struct Find {
        HWND found = nullptr;
        static BOOL CALLBACK Proc(HWND h, LPARAM lp) {
            wchar_t cls[32];
            ::GetClassNameW(h, cls, 32);
            if (wcscmp(cls, L"#32770") == 0 && ::IsWindowVisible(h)) {
                reinterpret_cast<Find*>(lp)->found = h;
                return FALSE;
            }
            return TRUE;
        }
    } f;
    ::EnumThreadWindows(::GetCurrentThreadId(), &Find::Proc, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

void CALLBACK Inspect(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindOwnDialog();
    if (!dlg || !::GetDlgItem(dlg, IDOK)) return;
    ::KillTimer(nullptr, id);
    HWND text = ::GetDlgItem(dlg, 1238);
    wchar_t buf[4096] = L"";
    ::GetWindowTextW(text, buf, 4096);
    g_seen.text = buf;
    ::GetWindowRect(text, &g_seen.textRect);
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&g_seen.textRect), 2);
    g_seen.hadOk = ::GetDlgItem(dlg, IDOK) != nullptr;
    if (g_seen.clickOk) ::SendMessageW(::GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
}

void Watch(bool clickOk) {
    g_seen = Seen();
    g_seen.clickOk = clickOk;
    ::SetTimer(nullptr, 0, 50, Inspect);
}

}  // namespace

TEST(ReaderDialogs, TimedMessageClosesItselfAndShowsItsText) {
    Watch(false);
    DWORD start = ::GetTickCount();
    ShowTimedMessage("Could not open the device! Please make sure the device is connected.", 1500);
    DWORD elapsed = ::GetTickCount() - start;
    EXPECT_GE(elapsed, 1400u);
    EXPECT_LT(elapsed, 10000u);
    EXPECT_EQ(L"Could not open the device! Please make sure the device is connected.", g_seen.text);
    EXPECT_TRUE(g_seen.hadOk);
    RECT longTop = g_seen.textRect;

    Watch(false);
    ShowTimedMessage("ERROR Interface Type!", 1500);
    EXPECT_EQ(L"ERROR Interface Type!", g_seen.text);
    EXPECT_EQ(longTop.top + 10, g_seen.textRect.top) << "a short text sits 10 pixels lower";
}

TEST(ReaderDialogs, TimedMessageEndsWithOk) {
    Watch(true);
    DWORD start = ::GetTickCount();
    ShowTimedMessage("Please select an interface!", 60000);
    EXPECT_LT(::GetTickCount() - start, 10000u);
    EXPECT_EQ(L"Please select an interface!", g_seen.text);
}

TEST(ReaderDialogs, ConnectingNoticeComesAndGoes) {
    ShowConnecting();
    ASSERT_TRUE(CConnectingDlg::IsShown());
    HWND dlg = FindOwnDialog();
    ASSERT_NE(nullptr, dlg);
    wchar_t buf[128] = L"";
    ::GetDlgItemTextW(dlg, 1293, buf, 128);
    EXPECT_STREQ(L"Connecting RS232 port... please wait.", buf);
    HideConnecting();
    EXPECT_FALSE(CConnectingDlg::IsShown());
    EXPECT_FALSE(::IsWindow(dlg));
}

TEST(ReaderDialogs, SettingsReportShowsTheText) {
    Watch(true);
    CSettingsReportDlg::Show("=============Check Current Cardglyd Settings===============\r\nBeep Volume: HIGH\r\n");
    EXPECT_NE(std::wstring::npos, g_seen.text.find(L"Beep Volume: HIGH"));
    EXPECT_TRUE(g_seen.hadOk);
}
