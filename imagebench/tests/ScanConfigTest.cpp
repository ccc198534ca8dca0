/*
 * Checks the starting values of ScanConfig and of the CProperty_1 block, and the translation
 * between them. ApplyConfig turns the choices, which are small indexes and constants, into the
 * block's characters, bit counts and dots per inch; ReadConfig goes the other way. The tests pin
 * both directions, the values that are switched off or kept when out of range, and the block's
 * byte layout.
 */
#include <gtest/gtest.h>

#include "imagebench/CProperty_1.h"
#include "imagebench/ScanConfig.h"

TEST(ScanConfig, BlockAndConfigurationStartWithTheirDefaults) {
  CProperty_1 b;
  EXPECT_EQ(b.device, 0);
  EXPECT_EQ(b.media, '0');
  EXPECT_EQ(b.imageType, 0);
  EXPECT_EQ(b.rgbBits, 24);
  EXPECT_EQ(b.irBits, 8);
  EXPECT_EQ(b.resolution, 200);
  EXPECT_EQ(b.transaction, 0u);
  for (const CBehaviourEntry& e : b.entries) {
    EXPECT_EQ(e.enabled, 1);
    EXPECT_EQ(e.action, 0x22);
    EXPECT_EQ(e.value, 0);
  }
  // These checks go by byte offset, so a field that moves fails here even if its named default
  // still holds. The 32-bit values are copied out with memcpy because offsets such as 307 and 2237
  // are not multiples of four.
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&b);
  EXPECT_EQ(raw[2354], 1);
  EXPECT_EQ(raw[2355], 0x22);
  EXPECT_EQ(raw[2356], 1);
  EXPECT_EQ(raw[2357], 0);
  EXPECT_EQ(raw[2359], 0);
  uint32_t v[2];
  memcpy(v, raw + 12, 8);
  EXPECT_EQ(v[0], 295u);
  EXPECT_EQ(v[1], 0x101u);
  memcpy(v, raw + 307, 8);
  EXPECT_EQ(v[0], 1891u);
  EXPECT_EQ(v[1], 0x101u);
  memcpy(v, raw + 2237, 8);
  EXPECT_EQ(v[0], 39u);
  EXPECT_EQ(v[1], 0x100u);
  memcpy(v, raw + 2276, 8);
  EXPECT_EQ(v[0], 43u);

  ScanConfig c;
  EXPECT_EQ(c.media, kMediaCheck);
  // Index 3 stands for 200 in the translation table of the next test, so this default agrees with
  // the block's own resolution of 200.
  EXPECT_EQ(c.resolutionIndex, 3);
  EXPECT_EQ(c.saveScanImage, 1);
  EXPECT_EQ(c.saveScanMicr, 0);
}

TEST(ScanConfig, ApplyTranslatesEveryChoice) {
  // The image type depends on channel and RGB depth together: the RGB channel gives 0 in colour
  // and 9 otherwise, the combined channel 8 and 10, while the infrared channel gives 1 at either
  // depth. Resolution indexes 0 to 5 give 600, 300, 240, 200, 120 and 100.
  struct Case {
    int media, channel, rgb, ir, resolution;
    char wantMedia;
    int wantType, wantRgbBits, wantIrBits, wantDpi;
  } cases[] = {
      {0, kChannelRgb, kRgbColor, kIrGray, 0, '0', 0, 24, 8, 600},
      {0, kChannelRgb, kRgbGray, kIrGray, 1, '0', 9, 8, 8, 300},
      {1, kChannelRgb, kRgbBlackWhite, kIrBlackWhite, 2, '1', 9, 1, 1, 240},
      {0, kChannelIr, kRgbColor, kIrGray, 3, '0', 1, 24, 8, 200},
      {0, kChannelIr, kRgbBlackWhite, kIrBlackWhite, 4, '0', 1, 1, 1, 120},
      {0, kChannelRgbIr, kRgbColor, kIrGray, 5, '0', 8, 24, 8, 100},
      {1, kChannelRgbIr, kRgbGray, kIrGray, 3, '1', 10, 8, 8, 200},
      {0, kChannelRgbIr, kRgbBlackWhite, kIrBlackWhite, 3, '0', 10, 1, 1, 200},
  };
  for (const Case& c : cases) {
    ScanConfig config;
    config.media = c.media;
    config.imageChannel = c.channel;
    config.rgbColorDepth = c.rgb;
    config.irColorDepth = c.ir;
    config.resolutionIndex = c.resolution;
    config.documentCount = 7;
    CProperty_1 b;
    ApplyConfig(config, b);
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << " rgb " << c.rgb);
    EXPECT_EQ(b.media, c.wantMedia);
    EXPECT_EQ(b.imageType, c.wantType);
    EXPECT_EQ(b.rgbBits, c.wantRgbBits);
    EXPECT_EQ(b.irBits, c.wantIrBits);
    EXPECT_EQ(b.resolution, c.wantDpi);
    EXPECT_EQ(b.documents, 7);

    // And back.
    ScanConfig read;
    read.documentCount = 3;
    ReadConfig(b, read);
    EXPECT_EQ(read.media, c.media);
    EXPECT_EQ(read.imageChannel, c.channel);
    EXPECT_EQ(read.rgbColorDepth, c.rgb);
    EXPECT_EQ(read.irColorDepth, c.ir);
    EXPECT_EQ(read.resolutionIndex, c.resolution);
  }
}

TEST(ScanConfig, MicrSwitchesTakeOnlyTheValueOne) {
  // Just the value 1 switches a flag on. The last row's 2, 5 and -1 all arrive in the block as 0,
  // so a nonzero value is not enough.
  struct Case {
    int font, save, clear;
    uint8_t wantFont, wantSave, wantClear;
  } cases[] = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {2, 5, -1, 0, 0, 0}};
  for (const Case& c : cases) {
    ScanConfig config;
    config.micrFont = c.font;
    config.saveScanMicr = c.save;
    config.clearMicrSpaces = c.clear;
    CProperty_1 b;
    ApplyConfig(config, b);
    EXPECT_EQ(b.micrFont, c.wantFont);
    EXPECT_EQ(b.saveMicr, c.wantSave);
    EXPECT_EQ(b.clearSpaces, c.wantClear);
    ScanConfig read;
    ReadConfig(b, read);
    EXPECT_EQ(read.micrFont, c.wantFont);
    EXPECT_EQ(read.clearMicrSpaces, c.wantClear);
  }
}

TEST(ScanConfig, ReadLeavesUnknownValuesAlone) {
  struct Case {
    int type;
    int wantChannel;
  } types[] = {{0, kChannelRgb}, {9, kChannelRgb}, {1, kChannelIr}, {8, kChannelRgbIr},
               {10, kChannelRgbIr}, {11, kChannelRgbIr}, {13, kChannelRgbIr}, {14, kChannelRgb}, {7, kChannelRgb}};
  for (const Case& t : types) {
    CProperty_1 b;
    b.imageType = static_cast<uint8_t>(t.type);
    ScanConfig c;
    // Starting from the infrared channel shows that ReadConfig really writes the RGB one. Types 7
    // and 14 also end as kChannelRgb, so an image type outside the known ones falls back instead
    // of keeping the old channel, unlike the fields below.
    c.imageChannel = kChannelIr;
    ReadConfig(b, c);
    EXPECT_EQ(c.imageChannel, t.wantChannel) << t.type;
  }
  CProperty_1 b;
  b.media = 'x';
  b.rgbBits = 4;
  // 24 is a depth the RGB side accepts, but the infrared side must ignore it.
  b.irBits = 24;
  b.resolution = 150;
  ScanConfig c;
  c.media = kMediaCard;
  c.rgbColorDepth = kRgbGray;
  c.irColorDepth = kIrBlackWhite;
  c.resolutionIndex = 5;
  ReadConfig(b, c);
  EXPECT_EQ(c.media, kMediaCard);
  EXPECT_EQ(c.rgbColorDepth, kRgbGray);
  EXPECT_EQ(c.irColorDepth, kIrBlackWhite);
  EXPECT_EQ(c.resolutionIndex, 5);

  // The block still holds 150 from above, which none of the six indexes yields, so finding it
  // afterwards proves that ApplyConfig left the field alone.
  ScanConfig config;
  config.resolutionIndex = 255;  // not a resolution: the block keeps its own
  ApplyConfig(config, b);
  EXPECT_EQ(b.resolution, 150);
}
