#pragma once
// A registry over the fake engine libraries, with their call log.
#include <windows.h>

#include "EngineManager.h"
#include "services/IOutsideManagers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder of the complete ("full") or incomplete fake libraries.
    static std::wstring FakeFolder(const wchar_t* kind);
    // The lines logged since the last call.
    std::vector<std::string> TakeLog();
    static bool IsLoaded(const wchar_t* library) { return GetModuleHandleW(library) != nullptr; }

    CEngineManager m_registry;
    int m_fakeArg = 0;   // stands for the communication object

private:
    std::string m_logPath;
};
