#!/usr/bin/env bash
# Runs a test program in a Wine prefix of its own with the keyboard hook driver stand-in
# tallowgate.sys installed and started as a kernel driver service (a simulated reader sits on
# its keyboard port). The shared prefix of the other tests is not touched.
# Usage: hook_driver_test.sh <source dir> <build dir> <test program> [arguments...]
set -euo pipefail
src=$1 build=$2 exe=$3
shift 3
source "$src/stripetuner/tests/own_prefix.sh"
start_own_prefix "$src" "$build/stripetuner-device-prefix"
prefix=$WINEPREFIX

stop_prefix
cp "$build/bin/tallowgate.sys" "$prefix/drive_c/windows/system32/drivers/tallowgate.sys"
# The driver's reader keeps its settings in this file across restarts: each run starts from a
# reader at its factory settings.
rm -f "$prefix/drive_c/ProgramData/Zentra/tallowgate-reader.mem"
reg=$(mktemp --suffix=.reg)
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\tallowgate]
"Type"=dword:00000001
"Start"=dword:00000003
"ErrorControl"=dword:00000001
"ImagePath"="C:\\windows\\system32\\drivers\\tallowgate.sys"
REG
wine regedit /S "$reg" >/dev/null 2>&1
rm -f "$reg"
# The service manager reads its services when it starts.
stop_prefix
wine net start tallowgate >/dev/null
export WINEPATH="$build/bin"
wine "$exe" "$@"
