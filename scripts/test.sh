#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Wine.
# Extra arguments go to ctest (for example -R Frame).
#
# As root the tests run in a network namespace of their own with only the loopback interface,
# so nothing a test sends can leave this machine, broadcasts included. Tests that need a
# network of their own (the network-configuration tests) make further namespaces inside it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ -z "${VQ_TEST_NETNS:-}" ]; then
  vq_setup
  vq_build
  if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
    exec unshare -n env VQ_TEST_NETNS=1 bash "$0" "$@"
  fi
else
  ip link set lo up
fi

trap vq_stop EXIT
vq_start_display
vq_start_wine
cd "$BUILD_DIR"
# A test that fails is run once more: Wine now and then fails to start a process under heavy
# parallel load. A test that fails twice fails the run.
ctest --output-on-failure --timeout 300 -j "$(nproc)" --repeat until-pass:2 "$@"
