#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts Devicedesk against the simulated device.
# Uses the current X display when there is one, else a private Xvfb.
# Usage: run.sh [--hid-reader | --serial-reader] [program [arguments...]]
#   --hid-reader     runs the program in a prefix of its own (build/hid-reader-prefix) that has
#                    the simulated Zentra reader as a USB HID device, for example
#                    `scripts/run.sh --hid-reader Stripetuner.exe`.
#   --serial-reader  runs the program in a prefix of its own (build/serial-reader-prefix) whose
#                    COM5 is joined by a simulated cable to a simulated Zentra reader on COM6; a
#                    second one, of the VALUE family, waits on COM9. The cable takes orders in
#                    build/serial-reader-line/line-orders (see stripetuner/tests/serial_line.py).
set -euo pipefail
source "$(dirname "$0")/common.sh"
reader=
if [ "${1:-}" = "--hid-reader" ] || [ "${1:-}" = "--serial-reader" ]; then
  reader=$1
  shift
fi
vq_setup
vq_build
trap vq_stop EXIT
if [ -n "${DISPLAY:-}" ]; then VQ_DISPLAY=$DISPLAY; fi
vq_start_display
if [ "$reader" = --hid-reader ]; then
  prefix=$BUILD_DIR/hid-reader-prefix
  "$ROOT/scripts/make-prefix.sh" "$prefix"
  # The installed driver loads whenever the prefix starts: this build's is put in place first.
  mkdir -p "$prefix/drive_c/windows/system32/drivers"
  cp -f "$BUILD_DIR/bin/ZentraHid.sys" "$prefix/drive_c/windows/system32/drivers/ZentraHid.sys"
  vq_start_wine "$prefix"
  wine "$BUILD_DIR/bin/ZentraHidSetup.exe"
elif [ "$reader" = --serial-reader ]; then
  source "$ROOT/stripetuner/tests/serial_ports.sh"
  line=$BUILD_DIR/serial-reader-line
  mkdir -p "$line"
  rm -f "$line/line-orders"
  vq_start_wine "$BUILD_DIR/serial-reader-prefix"
  trap 'vq_stop; kill "${serial_line_pid:-}" 2>/dev/null || true' EXIT
  start_serial_ports "$ROOT" "$BUILD_DIR" "$line" 86400
  wine "$BUILD_DIR/bin/ZentraSim.exe" COM6 &
  wine "$BUILD_DIR/bin/ZentraSim.exe" COM9 "ZENTRA VALUE V2.00" &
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
