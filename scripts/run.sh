#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts Devicedesk against the simulated device.
# Uses the current X display when there is one, else a private Xvfb.
set -euo pipefail
source "$(dirname "$0")/common.sh"
vq_setup
vq_build
trap vq_stop EXIT
if [ -n "${DISPLAY:-}" ]; then VQ_DISPLAY=$DISPLAY; fi
vq_start_display
vq_start_wine
program=${1:-Devicedesk.exe}
if [ ! -f "$BUILD_DIR/bin/$program" ]; then
  echo "Built the suite in $BUILD_DIR/bin; $program is not part of it yet."
  exit 0
fi
cd "$BUILD_DIR/bin"
shift || true
wine "$program" "$@"
