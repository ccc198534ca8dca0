#!/usr/bin/env bash
# Runs a serial test program in a Wine prefix of its own, with pseudo-terminals joined by a
# serial cable as COM5 (the configurator's side) and COM6 (the simulated reader's side), and COM9
# a second reader's side (serial_ports.sh). The test gives the cable its orders (a cut,
# corrupted or late reply, a swap of the reader) in the file that ZENTRA_LINE_ORDERS names. The
# shared prefix of the other tests is not touched.
# Usage: serial_test.sh <source dir> <build dir> <test program> [arguments...]
set -euo pipefail
src=$1 build=$2 exe=$3
shift 3
source "$src/stripetuner/tests/own_prefix.sh"
source "$src/stripetuner/tests/serial_ports.sh"
start_own_prefix "$src" "$build/stripetuner-device-prefix"

work=$(mktemp -d)
own_prefix_on_exit='kill "${serial_line_pid:-}" 2>/dev/null || true; rm -rf "$work"'
start_serial_ports "$src" "$build" "$work" 600
# A USB serial reader of the maker's, and a USB serial port of another device (no pty needed:
# they are only listed).
wine "$build/bin/ZentraPortSetup.exe" COM7 '\??\USB#VID_2F4A&PID_0301#5&1#{86e0d1e0-8089-11d0-9ce4-08003e301f73}'
wine "$build/bin/ZentraPortSetup.exe" COM8 '\??\USB#VID_0403&PID_6001#A1#{86e0d1e0-8089-11d0-9ce4-08003e301f73}'
export WINEPATH="$build/bin"
wine "$exe" "$@"
