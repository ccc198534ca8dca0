// Which choices of the configuration dialog fit together: the state of its radios, depth
// buttons and resolution list, and the rules that keep them consistent.
#pragma once

#include <string>
#include <vector>

#include "imagebench/ScanConfig.h"

struct ConfigureState {
  // Selections.
  int media = kMediaCheck;
  int channel = kChannelRgb;
  int rgbDepth = kRgbColor;
  int irDepth = kIrGray;
  int micrFont = 0;
  bool irCardCapable = false;
  std::vector<std::wstring> resolutions;  // the combo box's texts
  int resolution = -1;                    // selected entry, -1 none
  // Enabled controls.
  bool rgbIrEnabled = true;
  bool rgbColorEnabled = true, rgbGrayEnabled = true, rgbBlackWhiteEnabled = true;
  bool irGrayEnabled = true, irBlackWhiteEnabled = true;
  bool micrFontEnabled = true;
};

// The six resolution texts, in index order.
const std::vector<std::wstring>& AllResolutionTexts();
// The index of a resolution text, 255 for any other text.
int ResolutionIndexOfText(const std::wstring& text);

// The dialog's start state from a configuration (before the rules run).
ConfigureState StartState(const ScanConfig& config);
// Runs the rules after the start or a click on a media or channel radio.
void ApplyConfigureRules(ConfigureState& state);
// Reads the state back into the configuration (OK).
void ReadConfigureState(const ConfigureState& state, ScanConfig& config);
