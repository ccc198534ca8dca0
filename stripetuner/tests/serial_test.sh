#!/usr/bin/env bash
# Runs a serial test program in a Wine prefix of its own, with pseudo-terminals joined by a
# serial cable (serial_line.py) as COM5 (the configurator's side, registered in the Ports device
# class) and COM6 (the simulated reader's side). COM9 is a second reader's side, heard only once
# the line is swapped to it. The test gives the line its orders (a cut, corrupted or late reply,
# a swap of the reader) in the file that ZENTRA_LINE_ORDERS names. The shared prefix of the other
# tests is not touched.
# Usage: serial_test.sh <source dir> <build dir> <test program> [arguments...]
set -euo pipefail
src=$1 build=$2 exe=$3
shift 3
source "$src/stripetuner/tests/own_display.sh"
start_own_display
trap stop_own_display EXIT
prefix=$build/stripetuner-device-prefix
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$src/scripts/make-prefix.sh" "$prefix"

work=$(mktemp -d)
# The cable between the two ends carries bytes only while both use the same line settings.
# Bounded, so that a killed run does not leave it behind.
python3 "$src/stripetuner/tests/serial_line.py" --control "$work/line-orders" --seconds 600 \
  "$work/com5" "$work/com6" "$work/com9" &
line_pid=$!
cleanup() {
  kill "$line_pid" 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap 'cleanup; stop_own_display' EXIT
for _ in $(seq 100); do
  [ -e "$work/com5" ] && [ -e "$work/com6" ] && [ -e "$work/com9" ] && break
  sleep 0.05
done

wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
cat >"$work/ports.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]
"COM5"="$work/com5"
"COM6"="$work/com6"
"COM9"="$work/com9"
REG
wine regedit /S "$work/ports.reg" >/dev/null 2>&1
# The wineserver reads the port names when it starts.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wine "$build/bin/ZentraPortSetup.exe" COM5
# A USB serial reader of the maker's, and a USB serial port of another device (no pty needed:
# they are only listed).
wine "$build/bin/ZentraPortSetup.exe" COM7 '\??\USB#VID_2F4A&PID_0301#5&1#{86e0d1e0-8089-11d0-9ce4-08003e301f73}'
wine "$build/bin/ZentraPortSetup.exe" COM8 '\??\USB#VID_0403&PID_6001#A1#{86e0d1e0-8089-11d0-9ce4-08003e301f73}'
export WINEPATH="$build/bin"
# The orders file as the test program names it (Wine's drive Z: is the root).
export ZENTRA_LINE_ORDERS="Z:${work//\//\\}\\line-orders"
wine "$exe" "$@"
