#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Wine.
# Extra arguments go to ctest (for example -R Frame).
set -euo pipefail
source "$(dirname "$0")/common.sh"
vq_setup
vq_build
trap vq_stop EXIT
vq_start_display
vq_start_wine
cd "$BUILD_DIR"
# A test that fails is run once more: Wine now and then fails to start a process under heavy
# parallel load. A test that fails twice fails the run.
ctest --output-on-failure --timeout 300 -j "$(nproc)" --repeat until-pass:2 "$@"
