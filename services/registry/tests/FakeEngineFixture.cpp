/*
 * Gives each test a registry pointed at the fake engines and a fresh log file, whose path reaches
 * the fakes through an environment variable.
 */
#include "FakeEngineFixture.h"

#include <cstdio>
#include <fstream>

std::wstring FakeEngineTest::FakeFolder(const wchar_t* kind)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    // Cuts the program's name off its path, so the fakes are found beside the test program
    // whatever the current directory is.
    dir.resize(dir.find_last_of(L"\\/"));
    return dir + L"\\fakeengines\\" + kind;
}

void FakeEngineTest::SetUp()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char file[MAX_PATH];
    GetTempFileNameA(temp, "eng", 0, file);
    m_logPath = file;
    SetEnvironmentVariableA("FAKE_ENGINE_LOG", file);
    // A null value removes the variable, so a setting made by an earlier test does not carry over.
    SetEnvironmentVariableA("FAKE_ENGINE_NULL_HANDLE", nullptr);
    SetEnvironmentVariableA("FAKE_ENGINE_VALUE", nullptr);
    m_registry.SetEngineFolder(FakeFolder(L"full"));
    m_registry.SetInitArg(&m_fakeArg);
}

void FakeEngineTest::TearDown()
{
    DeleteFileA(m_logPath.c_str());
}

std::vector<std::string> FakeEngineTest::TakeLog()
{
    std::vector<std::string> lines;
    {
        // The inner scope closes the reader before the file is reopened for truncation.
        std::ifstream in(m_logPath);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
    }
    std::ofstream(m_logPath, std::ios::trunc);
    return lines;
}
