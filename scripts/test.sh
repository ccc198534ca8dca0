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

# The full run also fuzzes every parser natively for a short time (scripts/fuzz.sh).
fuzz_status=0
if [ $# -eq 0 ] && [ "${VQ_FUZZ_SECONDS:-90}" != 0 ]; then
  "$ROOT/scripts/fuzz.sh" "${VQ_FUZZ_SECONDS:-90}" || fuzz_status=$?
fi

trap vq_stop EXIT
vq_start_display
vq_start_wine
cd "$BUILD_DIR"
ctest_args=(--output-on-failure --timeout 300 -j "$(nproc)")
failed_log=Testing/Temporary/LastTestsFailed.log
rm -f "$failed_log" second-run-passes.txt
status=0
ctest "${ctest_args[@]}" "$@" || status=$?
# A test that fails is run once more (Wine has failed to start a process under heavy parallel
# load); one that fails twice fails the run. Each test that passed only on its second run is
# named at the end, so that a flaky test shows instead of hiding behind the rerun.
if [ "$status" -ne 0 ] && [ -s "$failed_log" ]; then
  cut -d: -f2- "$failed_log" | sort >first-run-failures.txt
  echo "Running the $(wc -l <first-run-failures.txt) failed tests once more"
  status=0
  ctest "${ctest_args[@]}" --rerun-failed "$@" || status=$?
  # ctest leaves the list of the first run in place when the second has no failure.
  if [ "$status" -ne 0 ] && [ -s "$failed_log" ]; then
    cut -d: -f2- "$failed_log" | sort >second-run-failures.txt
  else
    : >second-run-failures.txt
  fi
  comm -23 first-run-failures.txt second-run-failures.txt >second-run-passes.txt
  if [ -s second-run-passes.txt ]; then
    echo "Passed only on their second run (flaky; their first-run output is above):"
    sed 's/^/    /' second-run-passes.txt
  fi
fi
# scripts/fuzz.sh: 1 a finding, 2 its clang build failed.
if [ "$fuzz_status" -eq 2 ]; then
  echo "The native fuzz build (clang) failed, so nothing was fuzzed: see its log above."
  status=1
elif [ "$fuzz_status" -ne 0 ]; then
  echo "The native fuzz run found a fault: see 'fuzz finding' above."
  status=1
fi
exit "$status"
