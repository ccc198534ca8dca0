/*
 * Feeds script text to ParseScanScript and checks what comes out, with no device or DLL involved.
 * Good text must yield a queue that keeps documents and errors in script order, with the
 * device-wide answers beside it. Bad text must be refused with a message that names the line, and
 * the built-in default script has to pass the same parser.
 */
#include <gtest/gtest.h>

#include "ScanScript.h"

using namespace kssim;

TEST(ScanScript, ReadsDocumentsErrorsAndDeviceAnswers) {
  SimScript s;
  std::string error;
  ASSERT_TRUE(ParseScanScript(
      "# two checks and a jam\n"
      "document label=\"Check 7\" micr=\"T1T 2O 3\" account=123 amount=0000012500 bank=021 serial=3 epc=4 "
      "transit=021 checktype=2 country=1 onus=123O auxonus=3 status=1 detail=0x10 result=-1050\n"
      "error -1020 hold=2 gone\n"
      "error -1040 continue\n"
      "open -30\nircard 1\nstatus 0x40240001\ndelay 5\nfail KsMicrCleaning -1100 0\n",
      s, error)) << error;
  ASSERT_EQ(s.queue.size(), 3u);
  const SimDocument& d = s.queue[0].document;
  EXPECT_FALSE(s.queue[0].isError);
  EXPECT_EQ(d.label, "Check 7");
  EXPECT_EQ(d.micr, "T1T 2O 3");
  EXPECT_EQ(d.fields[0], "123");
  // Kept as text, so the leading zeros of the amount survive.
  EXPECT_EQ(d.fields[1], "0000012500");
  EXPECT_EQ(d.fields[5], "021");
  EXPECT_EQ(d.checkType, 2);
  // Numbers may be written in hexadecimal.
  EXPECT_EQ(d.detail, 0x10);
  EXPECT_EQ(d.result, -1050);
  EXPECT_EQ(d.onUs, "123O");
  EXPECT_TRUE(s.queue[1].isError);
  EXPECT_EQ(s.queue[1].error.code, -1020);
  EXPECT_EQ(s.queue[1].error.hold, 2);
  EXPECT_TRUE(s.queue[1].error.gone);
  // An error stops the scan unless its line says "continue", as the third item does.
  EXPECT_TRUE(s.queue[1].error.stop);
  EXPECT_FALSE(s.queue[2].error.stop);
  EXPECT_EQ(s.openResult, -30);
  EXPECT_TRUE(s.irCard);
  EXPECT_EQ(s.idleStatus, 0x40240001ul);
  EXPECT_EQ(s.delayMs, 5);
  // Scripted failures are looked up by the name of the call.
  EXPECT_EQ(s.failures["KsMicrCleaning"].code, -1100);
  EXPECT_EQ(s.failures["KsMicrCleaning"].times, 0);
}

TEST(ScanScript, NamesTheBadLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"document\nerror 5\n", "line 2: error needs a negative code"},
      {"document label=\"open\n", "line 1: unterminated quote"},
      {"document colour=red\n", "line 1: expected a number: colour=red"},
      {"scan\n", "line 1: unknown item: scan"},
      {"error -1030 later\n", "line 1: unknown error option: later"},
  };
  for (const Case& c : cases) {
    SimScript s;
    std::string error;
    EXPECT_FALSE(ParseScanScript(c.text, s, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScanScript, DefaultScriptHoldsThreeChecks) {
  SimScript s;
  std::string error;
  ASSERT_TRUE(ParseScanScript(DefaultScanScript(), s, error)) << error;
  EXPECT_EQ(s.queue.size(), 3u);
}
