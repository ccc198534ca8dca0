/*
 * Runs the rules of the configuration choices without a dialog. StartState turns a ScanConfig into
 * a ConfigureState, ApplyConfigureRules adjusts it after a change, and ReadConfigureState writes
 * the choices back. The tests change a field of the state and run the rules again before they look
 * at the outcome.
 */
#include <gtest/gtest.h>

#include "imagebench/ConfigRules.h"

namespace {
// The state's resolution is a position in the list currently offered, not an index into all
// resolutions; at throws if it lies outside the list.
std::wstring Selected(const ConfigureState& s) { return s.resolutions.at(s.resolution); }

ConfigureState Started(const ScanConfig& c) {
  ConfigureState s = StartState(c);
  ApplyConfigureRules(s);
  return s;
}
}  // namespace

TEST(ConfigRules, ResolutionTexts) {
  EXPECT_EQ(ResolutionIndexOfText(L"600dpi x 600dpi"), 0);
  EXPECT_EQ(ResolutionIndexOfText(L"100dpi x 100dpi"), 5);
  // An unknown text gives 255, not -1.
  EXPECT_EQ(ResolutionIndexOfText(L"150dpi x 150dpi"), 255);
}

TEST(ConfigRules, MediaSwitchKeepsTheResolutionWhenItFits) {
  ScanConfig c;
  c.resolutionIndex = 2;  // 240
  ConfigureState s = Started(c);
  EXPECT_EQ(s.resolutions.size(), 5u);
  EXPECT_EQ(Selected(s), L"240dpi x 240dpi");
  s.media = kMediaCard;
  ApplyConfigureRules(s);
  EXPECT_EQ(s.resolutions, (std::vector<std::wstring>{L"600dpi x 600dpi", L"300dpi x 300dpi", L"200dpi x 200dpi"}));
  // Cards do not offer 240, so the choice moves to 300. Back at checks it stays 300, since that is
  // offered there too; the earlier 240 is not remembered.
  EXPECT_EQ(Selected(s), L"300dpi x 300dpi");
  s.media = kMediaCheck;
  ApplyConfigureRules(s);
  EXPECT_EQ(Selected(s), L"300dpi x 300dpi");

  c.resolutionIndex = 0;  // 600 is offered for cards only
  // An unavailable 600 falls back to 200, although 300 would be nearer.
  EXPECT_EQ(Selected(Started(c)), L"200dpi x 200dpi");
  c.media = kMediaCard;
  EXPECT_EQ(Selected(Started(c)), L"600dpi x 600dpi");
}

TEST(ConfigRules, EnabledChoicesFollowChannelAndMedia) {
  struct Case {
    int media, channel;
    bool capable;
    int wantChannel;
    bool rgbIr, rgbColor, rgbGray, rgbBw, irGray, irBw, micr;
  } cases[] = {
      {kMediaCheck, kChannelRgb, false, kChannelRgb, true, true, true, true, false, false, true},
      {kMediaCheck, kChannelIr, false, kChannelIr, true, false, false, false, true, true, true},
      {kMediaCheck, kChannelRgbIr, false, kChannelRgbIr, true, true, true, true, true, true, true},
      {kMediaCard, kChannelRgb, false, kChannelRgb, false, true, true, false, false, false, false},
      {kMediaCard, kChannelIr, true, kChannelIr, true, false, false, false, true, false, false},
      {kMediaCard, kChannelRgbIr, false, kChannelIr, false, false, false, false, true, false, false},
      {kMediaCard, kChannelRgbIr, true, kChannelRgbIr, true, true, true, false, true, false, false},
  };
  // The sixth row is the one whose channel changes: a card on a device without IR card capability
  // cannot use both channels, so the choice becomes IR alone and the RGB depths are disabled.
  for (const Case& c : cases) {
    ScanConfig config;
    config.media = c.media;
    config.imageChannel = c.channel;
    config.irCardCapability = c.capable;
    ConfigureState s = Started(config);
    SCOPED_TRACE(testing::Message() << "media " << c.media << " channel " << c.channel << " capable " << c.capable);
    EXPECT_EQ(s.channel, c.wantChannel);
    EXPECT_EQ(s.rgbIrEnabled, c.rgbIr);
    EXPECT_EQ(s.rgbColorEnabled, c.rgbColor);
    EXPECT_EQ(s.rgbGrayEnabled, c.rgbGray);
    EXPECT_EQ(s.rgbBlackWhiteEnabled, c.rgbBw);
    EXPECT_EQ(s.irGrayEnabled, c.irGray);
    EXPECT_EQ(s.irBlackWhiteEnabled, c.irBw);
    EXPECT_EQ(s.micrFontEnabled, c.micr);
  }
}

TEST(ConfigRules, BlackAndWhiteFallsBackToGrayWhenItNoLongerFits) {
  ScanConfig c;
  c.imageChannel = kChannelRgbIr;
  c.rgbColorDepth = kRgbBlackWhite;
  c.irColorDepth = kIrBlackWhite;
  // Without this the card would drop to IR alone, and the RGB depth would not fall back to gray.
  c.irCardCapability = 1;
  ConfigureState s = Started(c);
  EXPECT_EQ(s.rgbDepth, kRgbBlackWhite);
  s.media = kMediaCard;
  ApplyConfigureRules(s);
  EXPECT_EQ(s.rgbDepth, kRgbGray);
  EXPECT_EQ(s.irDepth, kIrGray);

  // With IR only, RGB gray is disabled too: the RGB depth stays as it was.
  c.imageChannel = kChannelIr;
  c.media = kMediaCard;
  s = Started(c);
  EXPECT_EQ(s.rgbDepth, kRgbBlackWhite);
  EXPECT_EQ(s.irDepth, kIrGray);
}

TEST(ConfigRules, OkReadsTheChoicesBack) {
  ScanConfig c;
  c.documentCount = 4;
  c.saveScanMicr = 1;
  ConfigureState s = Started(c);
  s.media = kMediaCard;
  s.channel = kChannelIr;
  // The rules run before the resolution is set, because they replace the list for cards; position
  // 0 is 600 only in that list.
  s.irDepth = kIrGray;
  s.micrFont = 1;
  ApplyConfigureRules(s);
  s.resolution = 0;  // 600
  ReadConfigureState(s, c);
  EXPECT_EQ(c.media, kMediaCard);
  EXPECT_EQ(c.imageChannel, kChannelIr);
  EXPECT_EQ(c.resolutionIndex, 0);
  EXPECT_EQ(c.micrFont, 1);
  // The document count and the MICR saving were set in the configuration alone and must survive
  // the reading back.
  EXPECT_EQ(c.documentCount, 4);
  EXPECT_EQ(c.saveScanMicr, 1);
}
