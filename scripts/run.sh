#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts Devicedesk against the simulated device.
# Uses the current X display when there is one, else a private Xvfb.
# Usage: run.sh [--hid-reader] [program [arguments...]]
#   --hid-reader  runs the program in a prefix of its own (build/hid-reader-prefix) that has the
#                 simulated Zentra reader as a USB HID device, for example
#                 `scripts/run.sh --hid-reader Stripetuner.exe`.
set -euo pipefail
source "$(dirname "$0")/common.sh"
hid_reader=0
if [ "${1:-}" = "--hid-reader" ]; then
  hid_reader=1
  shift
fi
vq_setup
vq_build
trap vq_stop EXIT
if [ -n "${DISPLAY:-}" ]; then VQ_DISPLAY=$DISPLAY; fi
vq_start_display
if [ "$hid_reader" = 1 ]; then
  prefix=$BUILD_DIR/hid-reader-prefix
  "$ROOT/scripts/make-prefix.sh" "$prefix"
  # The installed driver loads whenever the prefix starts: this build's is put in place first.
  mkdir -p "$prefix/drive_c/windows/system32/drivers"
  cp -f "$BUILD_DIR/bin/ZentraHid.sys" "$prefix/drive_c/windows/system32/drivers/ZentraHid.sys"
  vq_start_wine "$prefix"
  wine "$BUILD_DIR/bin/ZentraHidSetup.exe"
else
  vq_start_wine
fi
program=${1:-Devicedesk.exe}
if [ ! -f "$BUILD_DIR/bin/$program" ]; then
  echo "Built the suite in $BUILD_DIR/bin; $program is not part of it yet."
  exit 0
fi
cd "$BUILD_DIR/bin"
shift || true
wine "$program" "$@"
