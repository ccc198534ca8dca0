/*
 * Checks how a driver port name is cut out of a device path and how it is matched with the OPOS
 * printer entries in the registry. The first two tests work on strings alone. The fixture writes
 * two entries under HKEY_LOCAL_MACHINE, so it needs write access there, and it deletes the whole
 * POSPrinter key before and after each test, along with whatever else the key holds.
 */
#include "dialogs/OposPortLookup.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(StatusPortName, FindsTheDriverPortInAPipePath)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"PIPE://VQ/KSDPRT3/usb", L"KSDPRT3"},
        {L"pipe://vq/x\"KsdPrt12\"rest", L"KsdPrt12"},
        {L"pipe://vq/VQSPRT7", L"VQSPRT7"},
        {L"pipe://vq/ksdprt1\"a/b", L"ksdprt1"},
        {L"pipe://other/KSDPRT3", L""},
        {L"KSDPRT3", L""},
        {L"pipe://vq/none", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, StatusPortName(c.path)) << c.path;
}

TEST(AfterLastSlash, TakesTheTail)
{
    EXPECT_EQ(L"KSDPRT1", AfterLastSlash(L"pipe://vq/KSDPRT1"));
    EXPECT_EQ(L"COM3", AfterLastSlash(L"COM3"));
    // A trailing slash leaves an empty tail, while text without a slash comes back whole.
    EXPECT_EQ(L"", AfterLastSlash(L"a/"));
}

class OposRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
        Entry(L"Receipt", L"KSDPRT2", L"COM7");
        Entry(L"Slip", L"KSDPRT12", L"LPT3");
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey); }
    void Entry(const wchar_t* name, const wchar_t* port, const wchar_t* physical)
    {
        HKEY key = nullptr;
        std::wstring path = std::wstring(kKey) + L"\\" + name;
        // The value sizes below are in bytes, two for each character, and include the terminator
        // as REG_SZ expects.
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                                   nullptr, &key, nullptr));
        ::RegSetValueExW(key, L"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port),
                         static_cast<DWORD>((wcslen(port) + 1) * 2));
        ::RegSetValueExW(key, L"PhysicalPort", 0, REG_SZ, reinterpret_cast<const BYTE*>(physical),
                         static_cast<DWORD>((wcslen(physical) + 1) * 2));
        ::RegCloseKey(key);
    }
    static constexpr const wchar_t* kKey = L"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter";
};

TEST_F(OposRegistry, LooksUpPortsByNumberAndByPhysicalPort)
{
    // Only the number has to agree: VQSPRT12 finds the entry for KSDPRT12. Number 0 and a name
    // without a number find nothing.
    EXPECT_EQ(L"KSDPRT12", FindOposPortByNumber(L"VQSPRT12"));
    EXPECT_EQ(L"KSDPRT2", FindOposPortByNumber(L"KSDPRT2"));
    EXPECT_EQ(L"", FindOposPortByNumber(L"KSDPRT5"));
    EXPECT_EQ(L"", FindOposPortByNumber(L"KSDPRT0"));
    EXPECT_EQ(L"", FindOposPortByNumber(L"KSD"));
    EXPECT_EQ(L"KSDPRT2", FindOposPortByPhysicalPort(L"COM7"));
    // The whole physical name is compared, so COM70 does not match COM7.
    EXPECT_EQ(L"", FindOposPortByPhysicalPort(L"COM70"));
    // A port with an OPOS entry gets the entry's port in brackets; KSDPRT4 has none and stands
    // alone.
    EXPECT_EQ(L"KSDPRT12(KSDPRT12)", StatusPortText(L"pipe://vq/KSDPRT12"));
    EXPECT_EQ(L"KSDPRT4", StatusPortText(L"pipe://vq/KSDPRT4"));
}

} // namespace
