/*
 * Drives HandleStatusEvent with a recording fake in place of the dialog and compares the whole
 * list of calls, so an extra, missing or reordered call fails. The codes fall into silent
 * warnings, errors shown once, and cover or jam messages that repeat according to the status read
 * after each one.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "imagebench/StatusEvents.h"

namespace {
// Records what the dialog was asked to do; status reads come from a queue (a negative entry is
// a failed read).
struct FakeUi : IStatusUi {
  // Wider than DWORD, so a status with its top bit set stays positive and cannot be mistaken for a
  // failed read.
  std::deque<long long> statuses;
  std::vector<std::wstring> calls;
  void Message(const wchar_t* text, const wchar_t* caption, UINT icon) override {
    calls.push_back(std::wstring(L"message ") + caption + L": " + text + (icon == MB_ICONERROR ? L" (error)" : L""));
  }
  int GetStatus(DWORD& status) override {
    calls.push_back(L"status");
    // A drained queue reads as a failure, which ends the message loops; a handler that asks too
    // often therefore fails the comparison instead of looping forever.
    if (statuses.empty()) return -30;
    long long s = statuses.front();
    statuses.pop_front();
    if (s < 0) return static_cast<int>(s);
    status = static_cast<DWORD>(s);
    return 0;
  }
  void ShowError(int code) override { calls.push_back(L"show " + std::to_wstring(code)); }
  void CancelError() override { calls.push_back(L"cancel"); }
};

const std::wstring kCover = L"message Cover Open: Cover is open.\nClose the cover and then click OK. (error)";
const std::wstring kJam = L"message Paper Jam Error: Paper jam occurred.\nRemove jammed paper and then click OK. (error)";
}  // namespace

TEST(StatusEvents, MicrWarningsPassSilently) {
  for (int code : {-1190, -1050, -1040}) {
    FakeUi ui;
    HandleStatusEvent(code, false, ui);
    EXPECT_TRUE(ui.calls.empty()) << code;
  }
}

TEST(StatusEvents, OtherCodesAreShownThenCancelled) {
  FakeUi ui;
  HandleStatusEvent(-1010, false, ui);
  EXPECT_EQ(ui.calls, (std::vector<std::wstring>{L"show -1010", L"cancel"}));
}

TEST(StatusEvents, CoverOpenRepeatsWhileTheCoverIsOpen) {
  FakeUi ui;
  // The last value differs from the others only in bit 0x20, so that bit alone keeps the message
  // coming: two repeats, then one cancel.
  ui.statuses = {0x40240020, 0x40240020, 0x40240000};
  HandleStatusEvent(-1030, false, ui);
  EXPECT_EQ(ui.calls, (std::vector<std::wstring>{kCover, L"status", kCover, L"status", kCover, L"status", L"cancel"}));
}

TEST(StatusEvents, LoopsEndWhenTheStatusCannotBeRead) {
  FakeUi cover;
  cover.statuses = {0x20, -30};
  HandleStatusEvent(-1030, false, cover);
  EXPECT_EQ(cover.calls, (std::vector<std::wstring>{kCover, L"status", kCover, L"status", L"cancel"}));
  FakeUi jam;
  jam.statuses = {-30};
  HandleStatusEvent(-1020, false, jam);
  EXPECT_EQ(jam.calls, (std::vector<std::wstring>{kJam, L"status", L"cancel"}));
}

TEST(StatusEvents, JamOfChecksWaitsForAClearPathAndOfACardAsksOnce) {
  FakeUi checks;
  // Neither 0 nor 0x40200000 counts as a clear path, so the message comes three times before
  // 0x40240008 ends the loop.
  checks.statuses = {0x00000000, 0x40200000, 0x40240008};
  HandleStatusEvent(-1020, false, checks);
  EXPECT_EQ(checks.calls, (std::vector<std::wstring>{kJam, L"status", kJam, L"status", kJam, L"status", L"cancel"}));
  FakeUi card;
  // With the flag true the status is not read at all, as the expected calls show.
  HandleStatusEvent(-1020, true, card);
  EXPECT_EQ(card.calls, (std::vector<std::wstring>{kJam, L"cancel"}));
}
