/*
 * Checks the command line parser from whole lines down to single ParseParam calls. Most tests
 * build an object through Parsed and read it back through Param or the getters, so parsing and
 * retrieval are checked together. The length protocol of GetParam and the guards of ParseParam are
 * tested by direct calls, because the helpers hide the length and never pass a null argument.
 */
#include "CExtCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Param(CExtCommandLineInfo& info, int id)
{
    wchar_t buffer[300];
    unsigned long len = 300;
    return info.GetParam(id, buffer, &len) ? buffer : L"<none>";
}

// The program name is put in front because the parser skips the first argument; without it the
// first option under test would be lost.
CExtCommandLineInfo Parsed(const wchar_t* arguments)
{
    CExtCommandLineInfo info;
    info.ParseCommandLine((std::wstring(L"Devicedesk.exe ") + arguments).c_str());
    return info;
}

} // namespace

TEST(CommandLine, StartModes)
{
    struct Case { const wchar_t* args; int mode; };
    // The near misses matter most: "WDR" and "WDR5X" fail the full match, whereas "LOGO" and "L"
    // both pass on their first letter, and a lower-case "l" or upper-case "M" is not recognised.
    const Case cases[] = {
        {L"", 0},
        {L"/mWDR5", 100},
        {L"/mWDR5_LOGO", 110},
        {L"/mWDR5X", 0},
        {L"/mWDR", 0},
        {L"/mLOGO", 1},
        {L"/mL", 1},
        {L"/mS", 2},
        {L"/mRemote", 3},
        {L"/mF", 4},
        {L"/mFC:\\x.dat", 4},
        {L"/mC", 5},
        {L"/mCcoupon", 5},
        {L"/m", 0},
        {L"/ml", 0},
        {L"-mS", 2},
        {L"/Ms", 0},
        {L"mS", 0},                    // not a flag
        {L"/mS /mX", 0},               // the later one replaces
        {L"/mL /mWDR5", 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mode, Parsed(c.args).GetMode()) << c.args;
}

TEST(CommandLine, CallerKindsAndTheBFlag)
{
    struct Case { const wchar_t* args; int caller; bool b; };
    // The two options differ when repeated: an unknown d value resets the caller to 0, but an
    // unknown b value leaves the flag as it was.
    const Case cases[] = {
        {L"/dWDR", 1, false},
        {L"/dOPOS", 2, false},
        {L"/dGlanceView", 3, false},
        {L"-dAutoReload", 4, false},
        {L"/dopos", 0, false},
        {L"/dWDR5", 0, false},
        {L"/dWDR /dOther", 0, false},
        {L"/bM", 0, true},
        {L"/bMX", 0, true},
        {L"/bm", 0, false},
        {L"/b", 0, false},
        {L"/BM", 0, false},
        {L"/bM /bX", 0, true},         // once set, it stays
    };
    for (const Case& c : cases) {
        CExtCommandLineInfo info = Parsed(c.args);
        EXPECT_EQ(c.caller, info.GetCallerKind()) << c.args;
        EXPECT_EQ(c.b, info.GetBFlag()) << c.args;
    }
}

TEST(CommandLine, TextsAndParams)
{
    // The quotes keep the device name with its space in one argument, and the upper-case P must
    // not replace the port given by the lower-case one.
    CExtCommandLineInfo info = Parsed(L"/pKSDPRT1 /qQueue -rCOM3 /mFC:\\data\\file.dat \"/nMVQ K710\" /Pignored");
    EXPECT_EQ(4, info.GetMode());
    EXPECT_EQ(L"KSDPRT1", Param(info, PARAM_PORT));
    EXPECT_EQ(L"Queue", Param(info, PARAM_QUEUE));
    EXPECT_STREQ(L"COM3", info.GetRText());
    EXPECT_EQ(L"C:\\data\\file.dat", Param(info, PARAM_SAVE_FILE_PATH));
    EXPECT_EQ(L"VQ K710", Param(info, PARAM_DEVICE_NAME));

    // The mode goes from 4 to 2 to 5 as each m option is read, while the texts stored along the
    // way remain.
    CExtCommandLineInfo later = Parsed(L"/mFfirst /mS /nXname /mCtext");
    EXPECT_EQ(5, later.GetMode());
    EXPECT_EQ(L"first", Param(later, PARAM_SAVE_FILE_PATH));   // kept by the later m
    EXPECT_EQ(L"text", later.GetCText());
    EXPECT_EQ(L"<none>", Param(later, PARAM_DEVICE_NAME));     // n not followed by M

    CExtCommandLineInfo empty = Parsed(L"/mF /p");
    EXPECT_EQ(4, empty.GetMode());
    EXPECT_EQ(L"<none>", Param(empty, PARAM_SAVE_FILE_PATH));
    EXPECT_EQ(L"<none>", Param(empty, PARAM_PORT));
}

TEST(CommandLine, OverlongValuesAreCutToTheirField)
{
    // At 400 characters the value exceeds every fixed field, and the different limits show: 258
    // for port and r text, 257 for the path, none for the path as given.
    std::wstring longText(400, L'x');
    CExtCommandLineInfo info = Parsed((L"/p" + longText + L" /mF" + longText + L" /r" + longText).c_str());
    EXPECT_EQ(std::wstring(258, L'x'), Param(info, PARAM_PORT));
    EXPECT_EQ(std::wstring(257, L'x'), Param(info, PARAM_SAVE_FILE_PATH));
    EXPECT_EQ(longText, info.GetSaveFilePathAsGiven());
    EXPECT_EQ(std::wstring(258, L'x'), std::wstring(info.GetRText()));
}

TEST(CommandLine, GetParamLengthProtocol)
{
    CExtCommandLineInfo info = Parsed(L"/nMABCDE /qAB");
    wchar_t buffer[8];

    // "ABCDE" needs 6 characters with its terminator, so 4 is too small: the call fails but
    // reports 6.
    unsigned long len = 4;
    wmemset(buffer, L'#', 8);
    EXPECT_FALSE(info.GetParam(PARAM_DEVICE_NAME, buffer, &len));
    EXPECT_EQ(6u, len);
    EXPECT_EQ(L'\0', buffer[0]);                 // emptied, nothing copied
    EXPECT_EQ(L'#', buffer[1]);
    // The length still holds the 6 just reported, so this retry shows that the reported size is
    // exactly enough.
    EXPECT_TRUE(info.GetParam(PARAM_DEVICE_NAME, buffer, &len));
    EXPECT_STREQ(L"ABCDE", buffer);
    EXPECT_EQ(6u, len);

    // A null buffer with length 0 asks for the size only: "AB" and its terminator make 3.
    len = 0;
    EXPECT_FALSE(info.GetParam(PARAM_QUEUE, nullptr, &len));
    EXPECT_EQ(3u, len);

    CExtCommandLineInfo none = Parsed(L"");
    // The 5 is an arbitrary start value that must survive, since an empty text reports no size.
    len = 5;
    EXPECT_FALSE(none.GetParam(PARAM_QUEUE, nullptr, &len));
    EXPECT_EQ(5u, len);

    len = 8;
    wmemset(buffer, L'#', 8);
    // An unknown id still empties the buffer, because that happens before the id is looked at, but
    // leaves the length at 8.
    EXPECT_FALSE(info.GetParam(999, buffer, &len));
    EXPECT_EQ(L'\0', buffer[0]);
    EXPECT_EQ(8u, len);

    len = 0;                                     // zero-length buffer: never written
    wmemset(buffer, L'#', 8);
    EXPECT_FALSE(info.GetParam(PARAM_QUEUE, buffer, &len));
    EXPECT_EQ(L'#', buffer[0]);
    EXPECT_EQ(3u, len);

    EXPECT_FALSE(info.GetParam(PARAM_QUEUE, buffer, nullptr));
}

TEST(CommandLine, ParseParamIgnoresPlainArguments)
{
    CExtCommandLineInfo info;
    info.ParseParam(L"mS", false, false);
    info.ParseParam(L"file.txt", false, true);
    info.ParseParam(L"", true, true);
    info.ParseParam(nullptr, true, true);
    EXPECT_EQ(0, info.GetMode());
    // The same text that was ignored above now sets the mode, so the isFlag argument alone made
    // the difference.
    info.ParseParam(L"mS", true, true);
    EXPECT_EQ(2, info.GetMode());
}
