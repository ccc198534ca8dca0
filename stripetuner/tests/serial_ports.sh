# Sourced by serial_test.sh and scripts/run.sh --serial-reader. Joins pseudo-terminals by a serial
# cable (serial_line.py) and makes them the serial ports of the Wine prefix in WINEPREFIX: COM5
# the configurator's side, registered in the Ports device class; COM6 the side of the reader
# the cable reaches at first, COM9 the side of a second reader, reached once the cable is
# swapped to it. The cable takes its orders (a cut, corrupted or late reply, a swap of the
# reader) from the file <folder>/line-orders; ZENTRA_LINE_ORDERS names it for the programs of
# the prefix. The prefix's wineserver is ended on the way (it reads the port names when it
# starts).
# Usage: start_serial_ports <source dir> <build dir> <folder> <seconds>; the cable ends by itself
# after the seconds given, so that a killed run does not leave it behind. Sets serial_line_pid.
start_serial_ports() {
  local src=$1 build=$2 work=$3 seconds=$4
  python3 "$src/stripetuner/tests/serial_line.py" --control "$work/line-orders" --seconds "$seconds" \
    "$work/com5" "$work/com6" "$work/com9" &
  serial_line_pid=$!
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
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wine "$build/bin/ZentraPortSetup.exe" COM5
  # Wine's drive Z: is the root.
  export ZENTRA_LINE_ORDERS="Z:${work//\//\\}\\line-orders"
}
