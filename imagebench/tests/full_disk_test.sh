#!/usr/bin/env bash
# Runs a test program with a small RAM disk of its own that the test can fill: a tmpfs in a
# mount namespace of the run's own, so nothing outside it sees the disk. Wine opens files in
# its wineserver, so the run has a prefix and a wineserver of its own inside that namespace,
# and an X display of its own for that prefix's desktop. The test finds the disk's folder in
# IMAGEBENCH_FULL_DISK. Needs root (CI runs as root).
# Usage: full_disk_test.sh <source dir> <build dir> <test program> [arguments...]
set -euo pipefail
src=$1 build=$2 exe=$3
shift 3
if [ "${IMAGEBENCH_FULL_DISK_NS:-}" != "1" ]; then
  exec unshare -m --propagation private env IMAGEBENCH_FULL_DISK_NS=1 bash "$0" "$src" "$build" "$exe" "$@"
fi
source "$src/stripetuner/tests/own_display.sh"
state=$build/imagebench-full-disk
disk=$state/disk
mkdir -p "$disk"
mount -t tmpfs -o size=512k,mode=0777 imagebench-full-disk "$disk"
prefix=$state/wineprefix
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
# A wineserver of this prefix left by an interrupted run lives in another namespace and would
# not see the disk.
start_own_display
trap 'cleanup; stop_own_display' EXIT
cleanup
"$src/scripts/make-prefix.sh" "$prefix"
export WINEPATH="$build/bin"
IMAGEBENCH_FULL_DISK="$(wine winepath -w "$disk" 2>/dev/null | tr -d '\r')\\"
export IMAGEBENCH_FULL_DISK
wine "$exe" "$@"
