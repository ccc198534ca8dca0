/*
 * Edits a private copy of the scan configuration in a modal dialog. The configuration becomes a
 * working state when the dialog opens; each click on a media or scan type button reads the
 * controls into that state, applies the rules and writes all controls back. OK reads the controls
 * once more and turns the state into the configuration, so after Cancel the copy is still what the
 * caller passed in.
 */
#include "CConfigureDlg.h"

#include "resource.h"

CConfigureDlg::CConfigureDlg(const ScanConfig& config) : winkit::Dialog(IDD_CONFIGURE), config_(config) {}

void CConfigureDlg::Check(int id, bool on) const { CheckDlgButton(Handle(), id, on ? BST_CHECKED : BST_UNCHECKED); }

bool CConfigureDlg::IsChecked(int id) const { return IsDlgButtonChecked(Handle(), id) == BST_CHECKED; }

BOOL CConfigureDlg::OnInitDialog() {
  static const struct {
    int id;
    const wchar_t* text;
  } kTexts[] = {
      {IDC_GROUP_SCAN, L"Scan"},        {IDC_GROUP_MEDIA, L"Media"},         {IDC_MEDIA_CHECK, L"Check"},
      {IDC_MEDIA_CARD, L"Card"},        {IDC_RESOLUTION_LABEL, L"Resolution"}, {IDC_GROUP_SCAN_TYPE, L"Scan Type"},
      {IDC_TYPE_RGB, L"RGB"},           {IDC_TYPE_IR, L"IR"},                {IDC_TYPE_RGB_IR, L"RGB+IR"},
      {IDC_GROUP_RGB, L"RGB Image Type"}, {IDC_RGB_COLOR, L"Color"},         {IDC_RGB_GRAY, L"Grayscale"},
      {IDC_RGB_BW, L"B / W"},           {IDC_GROUP_IR, L"IR Image Type"},    {IDC_IR_GRAY, L"Grayscale"},
      {IDC_IR_BW, L"B / W"},            {IDC_GROUP_MICR, L"MICR"},           {IDC_GROUP_MICR_FONT, L"MICR Font"},
      {IDC_FONT_E13B, L"E13B"},         {IDC_FONT_CMC7, L"CMC7"},            {IDOK, L"OK"},
      {IDCANCEL, L"Cancel"},
  };
  SetText(L"Configuration");
  for (const auto& t : kTexts) SetItemText(t.id, t.text);
  // The rules run before the first write, so the controls open with choices and enabled flags
  // already adjusted.
  state_ = StartState(config_);
  ApplyConfigureRules(state_);
  WriteControls();
  return TRUE;
}

// Clicks on the depth and font buttons start no rule pass; the next ReadControls picks them up.
bool CConfigureDlg::OnCommand(UINT id, UINT code, HWND control) {
  if (code == BN_CLICKED && (id == IDC_MEDIA_CHECK || id == IDC_MEDIA_CARD || id == IDC_TYPE_RGB ||
                             id == IDC_TYPE_IR || id == IDC_TYPE_RGB_IR)) {
    // Reading comes first because WriteControls overwrites every choice from state_; a depth or
    // resolution picked since the last pass would otherwise be lost.
    ReadControls();
    ApplyConfigureRules(state_);
    WriteControls();
    return true;
  }
  return Dialog::OnCommand(id, code, control);
}

void CConfigureDlg::OnOK() {
  ReadControls();
  // The one place where config_ changes after construction.
  ReadConfigureState(state_, config_);
  EndDialog(IDOK);
}

void CConfigureDlg::ReadControls() {
  state_.media = IsChecked(IDC_MEDIA_CARD) ? kMediaCard : kMediaCheck;
  // With neither IR nor RGB+IR checked, the channel counts as RGB; the other groups fall back in
  // the same way.
  state_.channel = IsChecked(IDC_TYPE_IR) ? kChannelIr : IsChecked(IDC_TYPE_RGB_IR) ? kChannelRgbIr : kChannelRgb;
  state_.rgbDepth = IsChecked(IDC_RGB_GRAY) ? kRgbGray : IsChecked(IDC_RGB_BW) ? kRgbBlackWhite : kRgbColor;
  state_.irDepth = IsChecked(IDC_IR_BW) ? kIrBlackWhite : kIrGray;
  state_.micrFont = IsChecked(IDC_FONT_CMC7) ? 1 : 0;
  // This is a position in the list, not a resolution value, and is CB_ERR (-1) when nothing is
  // selected.
  state_.resolution = static_cast<int>(SendDlgItemMessageW(Handle(), IDC_RESOLUTION, CB_GETCURSEL, 0, 0));
}

void CConfigureDlg::WriteControls() {
  const ConfigureState& s = state_;
  // Testing one value with != and == checks exactly one button of the pair, whatever the state
  // holds.
  Check(IDC_MEDIA_CHECK, s.media != kMediaCard);
  Check(IDC_MEDIA_CARD, s.media == kMediaCard);
  Check(IDC_TYPE_RGB, s.channel == kChannelRgb);
  Check(IDC_TYPE_IR, s.channel == kChannelIr);
  Check(IDC_TYPE_RGB_IR, s.channel == kChannelRgbIr);
  Check(IDC_RGB_COLOR, s.rgbDepth == kRgbColor);
  Check(IDC_RGB_GRAY, s.rgbDepth == kRgbGray);
  Check(IDC_RGB_BW, s.rgbDepth == kRgbBlackWhite);
  Check(IDC_IR_GRAY, s.irDepth != kIrBlackWhite);
  Check(IDC_IR_BW, s.irDepth == kIrBlackWhite);
  Check(IDC_FONT_E13B, s.micrFont != 1);
  Check(IDC_FONT_CMC7, s.micrFont == 1);
  // Disabling a button leaves its check mark, so ReadControls still reads a disabled choice.
  EnableWindow(Item(IDC_TYPE_RGB_IR), s.rgbIrEnabled);
  EnableWindow(Item(IDC_RGB_COLOR), s.rgbColorEnabled);
  EnableWindow(Item(IDC_RGB_GRAY), s.rgbGrayEnabled);
  EnableWindow(Item(IDC_RGB_BW), s.rgbBlackWhiteEnabled);
  EnableWindow(Item(IDC_IR_GRAY), s.irGrayEnabled);
  EnableWindow(Item(IDC_IR_BW), s.irBlackWhiteEnabled);
  EnableWindow(Item(IDC_FONT_E13B), s.micrFontEnabled);
  EnableWindow(Item(IDC_FONT_CMC7), s.micrFontEnabled);
  HWND combo = Item(IDC_RESOLUTION);
  // Without the reset, each pass would append the list again. It also drops the selection, which
  // is why that is set last.
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& text : s.resolutions)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(s.resolution), 0);
}
