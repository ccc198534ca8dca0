/*
 * Writes the behaviour settings of the parameter block into the library's behaviour structure.
 * Setup reads the structure, patches single bytes and writes it back, so bytes it does not touch
 * keep the device's values.
 */
#include "imagebench/COption.h"

#include "imagebench/KsCall.h"

void COption::Bind(HMODULE m) {
  scanContinuous_ = KsBind<PFN_KsScanContinuous>(m, "KsScanContinuous");
  setScanResultBehavior_ = KsBind<PFN_KsSetScanResultBehavior>(m, "KsSetScanResultBehavior");
}

int COption::Setup() {
  // Structure bytes (enabled, action, value) of the five behaviour entries.
  static const int kBytes[5][3] = {{15, 16, 18}, {19, 20, 22}, {23, 24, 26}, {27, 29, 31}, {32, 33, 35}};
  const int h = block_.device;
  uint8_t* s = block_.behaviour;
  int r = KsCall(scanContinuous_, h, static_cast<void*>(s), KS_MODE_READ | KS_GROUP_BEHAVIOUR);
  if (r) return r;
  s[8] = block_.behaviourByte8;
  for (int i = 0; i < 5; ++i) {
    const CBehaviourEntry& e = block_.entries[i];
    // An entry whose enabled byte is not 1 leaves its action and value bytes as they were read.
    s[kBytes[i][0]] = e.enabled;
    if (e.enabled == 1) {
      s[kBytes[i][1]] = e.action;
      s[kBytes[i][2]] = e.value;
      if (i == 3) s[28] = 0;
    }
  }
  s[38] = block_.behaviourByte38;
  s[42] = block_.behaviourByte42;
  return KsCall(scanContinuous_, h, static_cast<void*>(s), KS_MODE_WRITE | KS_GROUP_BEHAVIOUR);
}
