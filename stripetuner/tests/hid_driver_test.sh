#!/usr/bin/env bash
# Runs a test program in a Wine prefix of its own with the simulated HID reader ZentraHid.sys
# installed and started (ZentraHidSetup.exe): the reader is then a HID device of the prefix,
# listed by SetupAPI and reached with the system's HID calls. Each run starts from a reader at
# its factory settings. The shared prefix of the other tests is not touched.
# Usage: hid_driver_test.sh <source dir> <build dir> <test program> [arguments...]
set -euo pipefail
src=$1 build=$2 exe=$3
shift 3
prefix=$build/stripetuner-hid-prefix
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$src/scripts/make-prefix.sh" "$prefix"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
trap cleanup EXIT

cleanup
# Once installed, the driver loads whenever the prefix starts: this build's driver is put in
# place while the prefix is down.
mkdir -p "$prefix/drive_c/windows/system32/drivers"
cp "$build/bin/ZentraHid.sys" "$prefix/drive_c/windows/system32/drivers/ZentraHid.sys"
rm -f "$prefix/drive_c/ProgramData/Zentra/zentrahid-reader.mem"
wine "$build/bin/ZentraHidSetup.exe"
export WINEPATH="$build/bin"
wine "$exe" "$@"
