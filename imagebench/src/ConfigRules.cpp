/*
 * Keeps the choices of the configuration dialog consistent with each other. StartState turns a
 * configuration into dialog state, ApplyConfigureRules corrects that state, and ReadConfigureState
 * writes it back. The resolution changes meaning on the way: in the state it is a position in the
 * list currently offered, in the configuration an index into the full list.
 */
#include "imagebench/ConfigRules.h"

// The order must match the resolution indexes of ScanConfig, since positions here are stored as
// such.
const std::vector<std::wstring>& AllResolutionTexts() {
  static const std::vector<std::wstring> texts = {L"600dpi x 600dpi", L"300dpi x 300dpi", L"240dpi x 240dpi",
                                                  L"200dpi x 200dpi", L"120dpi x 120dpi", L"100dpi x 100dpi"};
  return texts;
}

int ResolutionIndexOfText(const std::wstring& text) {
  const auto& all = AllResolutionTexts();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == text) return static_cast<int>(i);
  // Outside 0 to 5, so StartState later turns it into -1, nothing chosen.
  return 255;
}

ConfigureState StartState(const ScanConfig& c) {
  ConfigureState s;
  s.media = c.media;
  s.channel = c.imageChannel;
  s.rgbDepth = c.rgbColorDepth;
  s.irDepth = c.irColorDepth;
  s.micrFont = c.micrFont;
  s.irCardCapable = c.irCardCapability != 0;
  s.resolutions = AllResolutionTexts();
  s.resolution = c.resolutionIndex >= 0 && c.resolutionIndex < 6 ? c.resolutionIndex : -1;
  return s;
}

void ApplyConfigureRules(ConfigureState& s) {
  const bool card = s.media == kMediaCard;
  // 1. RGB+IR needs IR scanning of cards when scanning cards.
  s.rgbIrEnabled = !(card && !s.irCardCapable);
  // Done before the depths, which depend on the corrected channel.
  if (!s.rgbIrEnabled && s.channel == kChannelRgbIr) s.channel = kChannelIr;
  // 2. Depths that fit the channel and media.
  const bool ir = s.channel == kChannelIr, rgb = s.channel == kChannelRgb;
  // With RGB+IR both ir and rgb are false, so the depths of both kinds are open.
  s.rgbColorEnabled = s.rgbGrayEnabled = !ir;
  s.rgbBlackWhiteEnabled = !ir && !card;
  s.irGrayEnabled = !rgb;
  s.irBlackWhiteEnabled = !rgb && !card;
  // 3. A black-and-white depth that no longer fits falls back to gray.
  if (s.rgbDepth == kRgbBlackWhite && !s.rgbBlackWhiteEnabled && s.rgbGrayEnabled) s.rgbDepth = kRgbGray;
  if (s.irDepth == kIrBlackWhite && !s.irBlackWhiteEnabled && s.irGrayEnabled) s.irDepth = kIrGray;
  // 4. The resolutions of the media; the chosen one stays when the new list has it.
  std::wstring remembered;
  // Kept as text because the same position means another resolution in another list. From the full
  // list, 200 dpi is position 3 and becomes 2 for checks; 600 dpi is not offered there, so the
  // default 2, also 200 dpi, stays.
  if (s.resolution >= 0 && s.resolution < static_cast<int>(s.resolutions.size())) remembered = s.resolutions[s.resolution];
  const auto& all = AllResolutionTexts();
  if (card) {
    s.resolutions = {all[0], all[1], all[3]};
    s.resolution = 1;
  } else {
    s.resolutions = {all[1], all[2], all[3], all[4], all[5]};
    s.resolution = 2;
  }
  for (size_t i = 0; i < s.resolutions.size(); ++i)
    if (s.resolutions[i] == remembered) s.resolution = static_cast<int>(i);
  // 5. MICR font only for checks.
  s.micrFontEnabled = !card;
}

void ReadConfigureState(const ConfigureState& s, ScanConfig& c) {
  c.media = s.media;
  c.imageChannel = s.channel;
  c.rgbColorDepth = s.rgbDepth;
  c.irColorDepth = s.irDepth;
  c.resolutionIndex = s.resolution >= 0 && s.resolution < static_cast<int>(s.resolutions.size())
                          ? ResolutionIndexOfText(s.resolutions[s.resolution])
                          : 255;
  c.micrFont = s.micrFont;
}
