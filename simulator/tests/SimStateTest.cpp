/*
 * Checks the key and value store behind the simulated device: its text form, its number reading
 * and its start values. Load replaces the whole content, while Merge fills in only the keys that
 * are missing.
 */
#include "simulator/SimState.h"
#include "simulator/SimDevice.h"

#include <gtest/gtest.h>

using vqsim::SimState;

TEST(SimState, SaveAndLoadKeepEveryValue)
{
    SimState a;
    a.Set("cv.119", "500");
    // The value has an equals sign of its own, so a line must be split at the first one, and its
    // outer spaces must be kept.
    a.Set("text", " with = sign and spaces ");
    a.SetInt("neg", -42);
    SimState b;
    b.Set("old", "gone");
    b.Load(a.Save());
    EXPECT_EQ(a.All(), b.All());
    EXPECT_FALSE(b.Has("old"));
    EXPECT_EQ(-42, b.GetInt("neg", 0));
}

TEST(SimState, LoadSkipsCommentsAndLinesWithoutEquals)
{
    SimState s;
    s.Load("# comment\r\nnoequals\r\n  key = v1\r\n=novalue\r\n");
    ASSERT_EQ(1u, s.All().size());
    // Spaces around the key are dropped, but the one after the equals sign belongs to the value.
    EXPECT_EQ(" v1", s.Get("key"));
}

TEST(SimState, GetIntReadsDecimalAndHexAndFallsBackOnText)
{
    SimState s;
    s.Set("d", "123");
    s.Set("h", "0x10");
    s.Set("t", "12ab");
    EXPECT_EQ(123, s.GetInt("d", -1));
    EXPECT_EQ(16, s.GetInt("h", -1));
    // The whole text must be a number; the leading 12 is not used.
    EXPECT_EQ(-1, s.GetInt("t", -1));
    EXPECT_EQ(7, s.GetInt("missing", 7));
}

TEST(SimState, LineBreaksInValuesCannotAddKeys)
{
    SimState s;
    s.Set("k", "a\nevil=1");
    SimState t;
    t.Load(s.Save());
    EXPECT_FALSE(t.Has("evil"));
    EXPECT_EQ(1u, t.All().size());
}

TEST(SimState, MergeAddsOnlyMissingKeys)
{
    SimState s;
    s.Set("a", "mine");
    s.Merge("a=default\nb=2\n");
    EXPECT_EQ("mine", s.Get("a"));
    EXPECT_EQ("2", s.Get("b"));
}

TEST(SimState, ShippedDefaultsGiveTheStartValues)
{
    std::string text;
    // The defaults file is looked for in VQ_BIN_DIR, so it must be there before this test runs.
    ASSERT_TRUE(vqsim::ReadTextFile(std::string(VQ_BIN_DIR) + "/" + vqsim::kDefaultsFileName, text));
    SimState s;
    s.Merge(text);
    EXPECT_TRUE(s.Has("status.paper"));
    EXPECT_TRUE(s.Has("status.text"));
    EXPECT_EQ(0x10, s.GetInt("status.auto", -1) & 0xFF);
}
