#!/usr/bin/env bash
# Runs a test program in a Wine prefix of its own with the simulated HID reader ZentraHid.sys
# installed and started (ZentraHidSetup.exe): the reader is then a HID device of the prefix,
# listed by SetupAPI and reached with the system's HID calls. Each run starts from a reader at
# its factory settings. The test suites whose names end in AfterRestart run apart: once the
# others passed, the prefix is ended and started again (the driver loads anew and takes the
# settings the reader kept), and then they run. The shared prefix of the other tests is not touched. The reader shows
# the product id given (hex; 0111, a plain HID reader of the newer generation, by default),
# which the test program finds in ZENTRA_HID_PRODUCT.
# Usage: hid_driver_test.sh <source dir> <build dir> [--product <id>] <test program> [arguments...]
set -euo pipefail
src=$1 build=$2
shift 2
product=0111
if [ "${1:-}" = "--product" ]; then
  product=$2
  shift 2
fi
exe=$1
shift
source "$src/stripetuner/tests/own_prefix.sh"
start_own_prefix "$src" "$build/stripetuner-hid-prefix"
prefix=$WINEPREFIX

stop_prefix
# Once installed, the driver loads whenever the prefix starts: this build's driver is put in
# place while the prefix is down.
mkdir -p "$prefix/drive_c/windows/system32/drivers"
cp "$build/bin/ZentraHid.sys" "$prefix/drive_c/windows/system32/drivers/ZentraHid.sys"
rm -f "$prefix/drive_c/ProgramData/Zentra/zentrahid-reader.mem"
# The driver takes its product id when it starts: a prefix whose driver runs with another one
# is set and started again.
if ! grep -qi "\"ProductId\"=dword:0000$product\$" "$prefix/system.reg" 2>/dev/null; then
  wine "$build/bin/ZentraHidSetup.exe" "$product"
  stop_prefix
fi
wine "$build/bin/ZentraHidSetup.exe" "$product"
export WINEPATH="$build/bin" ZENTRA_HID_PRODUCT=$product
GTEST_FILTER='-*AfterRestart.*' wine "$exe" "$@"
stop_prefix
# Waits until the driver that the prefix loads at its start lists the reader again.
wine "$build/bin/ZentraHidSetup.exe" "$product"
GTEST_FILTER='*AfterRestart.*' wine "$exe" "$@"
