#!/usr/bin/env bash
# Runs a network test program under Wine inside private network namespaces, so that no
# datagram, broadcast or not, reaches this machine's own interfaces.
#
#   run-in-netns.sh <build folder> <test program> [arguments...]
#
# A window test sets NETCFG_KEEP_DISPLAY=1 to keep DISPLAY (the X display is reached through
# its socket file, which every namespace sees); otherwise the programs run without a display.
#
# Two namespaces, joined by two veth pairs that make two local networks:
#   test side:   lo (127.0.0.1), ncf0 10.213.0.1/24, ncf2 10.213.1.1/24
#   device side: lo with the simulated devices' addresses 10.213.9.1-3, ncf1 10.213.0.2/24,
#                ncf3 10.213.1.2/24
# The test program and the interfaces it starts on 127.0.0.1 run on the test side; interfaces
# started "in the device network" run on the device side through the launcher this script
# writes (NETCFG_DEVICE_LAUNCHER). Wine keeps sockets in its wineserver, so each side has a prefix
# and a wineserver of its own, under <build folder>/netcfg-netns. Needs root (CI runs as root).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
program=${2:?test program}
shift 2

if [ "${NETCFG_NETNS:-}" != "1" ]; then
  if ! unshare -n true 2>/dev/null; then
    echo "run-in-netns: cannot create a network namespace (needs root)" >&2
    exit 1
  fi
  exec unshare -n env NETCFG_NETNS=1 bash "$0" "$build" "$program" "$@"
fi

# On the test side from here on. The device side lives as long as its holder process.
state=$build/netcfg-netns
mkdir -p "$state"
# Bounded, like the wineservers below, in case the run is killed before its clean-up.
unshare -n sleep 1800 &
holder=$!
for _ in $(seq 50); do
  [ "$(readlink /proc/$holder/ns/net)" != "$(readlink /proc/self/ns/net)" ] && break
  sleep 0.1
done
devns=/proc/$holder/ns/net
indev() { nsenter --net="$devns" "$@"; }

ip link set lo up
ip link add ncf0 type veth peer name ncf1
ip link add ncf2 type veth peer name ncf3
ip link set ncf1 netns "$holder"
ip link set ncf3 netns "$holder"
ip addr add 10.213.0.1/24 dev ncf0
ip addr add 10.213.1.1/24 dev ncf2
ip link set ncf0 up
ip link set ncf2 up
ip route add 10.213.9.0/24 via 10.213.0.2 dev ncf0
ip route add default via 10.213.0.2 dev ncf0
indev ip link set lo up
indev ip addr add 10.213.0.2/24 dev ncf1
indev ip addr add 10.213.1.2/24 dev ncf3
indev ip link set ncf1 up
indev ip link set ncf3 up
for n in 1 2 3; do indev ip addr add 10.213.9.$n/32 dev lo; done
# An address of the test side's own that is not 127.0.0.1, for replies from a wrong sender.
ip addr add 10.213.8.1/32 dev lo

[ "${NETCFG_KEEP_DISPLAY:-}" = "1" ] || unset DISPLAY
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
testprefix=$state/wineprefix
devprefix=$state/deviceprefix

# A wineserver of these prefixes left from an interrupted run lives in another namespace: end it.
for p in "$testprefix" "$devprefix"; do
  WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$p wineserver -w >/dev/null 2>&1 || true
done
WINEPREFIX=$testprefix "$root/scripts/make-prefix.sh" "$testprefix"
WINEPREFIX=$devprefix indev "$root/scripts/make-prefix.sh" "$devprefix"

stop() {
  for p in "$testprefix" "$devprefix"; do
    WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$p wineserver -w >/dev/null 2>&1 || true
  done
  kill "$holder" 2>/dev/null || true
}
trap stop EXIT

# The device side never shows a window: it runs without the display.
WINEPREFIX=$devprefix indev env -u DISPLAY wineserver -p900
WINEPREFIX=$devprefix indev env -u DISPLAY wine cmd /c exit 0 >/dev/null 2>&1 || true
export WINEPREFIX=$testprefix
wineserver -p900
wine cmd /c exit 0 >/dev/null 2>&1 || true

launcher=$state/start-device.sh
cat >"$launcher" <<EOF
#!/bin/sh
# Starts VQNetif.exe with the given settings on the device side.
unset WINESERVERSOCKET WINELOADERNOEXEC DISPLAY
export WINEPREFIX="$devprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec nsenter --net="$devns" wine "$build/bin/VQNetif.exe" "\$@"
EOF
chmod +x "$launcher"
export NETCFG_DEVICE_LAUNCHER=$launcher
export NETCFG_NETNS_NETWORKS="10.213.0.1 10.213.1.1"

work=$state/work
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$build/wine-run" "$program" "$@"
