/*
 * Checks that one caller at a time holds the instance mutex, and that a refused caller gets a null
 * handle and brings the minimized first window back.
 */
#include <gtest/gtest.h>

#include "imagebench/SingleInstance.h"

TEST(SingleInstance, TheSecondCallerFindsAndRestoresTheFirstWindow) {
  HANDLE first = nullptr;
  ASSERT_TRUE(IsFirstInstance(first));
  ASSERT_NE(first, nullptr);

  HWND window = CreateWindowW(L"STATIC", L"first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // FindInstanceWindow recognizes the window by this property; once it is removed below, the
  // search finds nothing.
  SetPropW(window, kInstanceName, reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(FindInstanceWindow(), window);
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));

  // Starts non-null so that the null check proves the call cleared it.
  HANDLE second = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(IsFirstInstance(second));
  EXPECT_EQ(second, nullptr);
  EXPECT_FALSE(IsIconic(window));

  RemovePropW(window, kInstanceName);
  EXPECT_EQ(FindInstanceWindow(), nullptr);
  DestroyWindow(window);
  ReleaseMutex(first);
  CloseHandle(first);

  HANDLE again = nullptr;
  EXPECT_TRUE(IsFirstInstance(again));  // free once the first let go
  ReleaseMutex(again);
  CloseHandle(again);
}
