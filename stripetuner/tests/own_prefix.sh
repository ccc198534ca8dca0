# Sourced by the scripts that run a test program in a Wine prefix of their own (the serial,
# hook-driver and HID runs): the prefix runs on an X display of its own (own_display.sh), and
# its wineserver and that display end with the run.
source "$(dirname "${BASH_SOURCE[0]}")/own_display.sh"

# What else ends with the run: a command that the sourcing script may set.
own_prefix_on_exit=:

# Usage: start_own_prefix <source dir> <prefix>. Exports WINEPREFIX and the rest of Wine's
# settings for the prefix and makes it when it is not there yet.
start_own_prefix() {
  export WINEPREFIX=$2 WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  start_own_display
  trap end_own_prefix EXIT
  "$1/scripts/make-prefix.sh" "$2"
}

# Ends the prefix's wineserver, and every program of the prefix with it, and waits until it is
# gone; a driver the prefix loads at its start is loaded again with the next program.
stop_prefix() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

end_own_prefix() {
  stop_prefix
  eval "$own_prefix_on_exit"
  stop_own_display
}
