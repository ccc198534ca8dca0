// The configuration dialog: media, resolution, scan type, image depths and MICR font, kept
// consistent by the configuration rules while the user clicks.
#pragma once

#include "imagebench/ConfigRules.h"
#include "imagebench/ScanConfig.h"
#include "winkit/Dialog.h"

class CConfigureDlg : public winkit::Dialog {
 public:
  explicit CConfigureDlg(const ScanConfig& config);
  const ScanConfig& Config() const { return config_; }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;

 private:
  void ReadControls();
  void WriteControls();
  void Check(int id, bool on) const;
  bool IsChecked(int id) const;

  ScanConfig config_;
  ConfigureState state_;
};
