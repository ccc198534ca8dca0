#!/usr/bin/env bash
# Creates the 32-bit Wine prefix the tests and the suite run in: no Mono or Gecko prompt,
# no crash dialog, no window-manager waits, and Wine's own fonts installed.
# Usage: make-prefix.sh <prefix folder>
set -euo pipefail
prefix=${1:?prefix folder}
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.vq-ready" ]; then
  exit 0
fi
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$prefix"
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true

reg=$(mktemp --suffix=.reg)
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"
REG
wine regedit /S "$reg" >/dev/null 2>&1
rm -f "$reg"
if [ -d /usr/share/wine/fonts ]; then
  cp -f /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi
wineserver -w || true
touch "$prefix/.vq-ready"
echo "make-prefix: created $prefix" >&2
