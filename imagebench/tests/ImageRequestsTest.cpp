/*
 * Checks that each channel choice yields one request per face and kind, aimed at the right
 * preview, and that bit depths map to save formats.
 */
#include <gtest/gtest.h>

#include "imagebench/ImageRequests.h"

TEST(ImageRequests, OnePerFaceAndKindIntoItsPreview) {
  struct Case {
    int channel;
    std::vector<std::vector<int>> want;  // preview, face, kind, bits
  } cases[] = {
      {kChannelRgb, {{0, 0, 0, 8}, {1, 1, 0, 8}}},
      {kChannelIr, {{0, 0, 1, 1}, {1, 1, 1, 1}}},
      {kChannelRgbIr, {{2, 0, 0, 8}, {3, 1, 0, 8}, {4, 0, 1, 1}, {5, 1, 1, 1}}},
  };
  CProperty_1 block;
  // Two different depths show which one a request took: kind 0 uses rgbBits and kind 1 uses
  // irBits.
  block.rgbBits = 8;
  block.irBits = 1;
  block.resolution = 300;
  for (const Case& c : cases) {
    ScanConfig config;
    config.imageChannel = c.channel;
    std::vector<PreviewImage> got = BuildImageRequests(config, block, 7);
    ASSERT_EQ(got.size(), c.want.size()) << c.channel;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].preview, c.want[i][0]);
      EXPECT_EQ(got[i].request.face, c.want[i][1]);
      EXPECT_EQ(got[i].request.kind, c.want[i][2]);
      EXPECT_EQ(got[i].request.bits, c.want[i][3]);
      EXPECT_EQ(got[i].request.resolution, 300);
      EXPECT_EQ(got[i].request.format, 3);
      EXPECT_EQ(got[i].request.transaction, 7u);
    }
  }
  EXPECT_EQ(SaveFormat(1), 1);
  // Gray and colour share one save format; only one-bit images get another.
  EXPECT_EQ(SaveFormat(8), 6);
  EXPECT_EQ(SaveFormat(24), 6);
}
