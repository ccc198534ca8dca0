# Shared by the build, test and run scripts. Source it; it sets BUILD_DIR and helpers.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${VQ_BUILD_DIR:-$ROOT/build}

vq_setup() {
  if [ "$(id -u)" -eq 0 ]; then
    "$ROOT/scripts/setup.sh"
  elif ! command -v i686-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null ||
       ! command -v clang++ >/dev/null; then
    echo "Packages are missing: run scripts/setup.sh as root first." >&2
    exit 1
  fi
}

vq_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# Starts a private Xvfb display unless VQ_DISPLAY names one to use; sets DISPLAY.
vq_start_display() {
  if [ -n "${VQ_DISPLAY:-}" ]; then
    export DISPLAY=$VQ_DISPLAY
    return
  fi
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  VQ_XVFB_PID=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  export DISPLAY=":$n"
}

# Starts one wineserver for the build's prefix (or the prefix given) and keeps it alive for the
# run.
vq_start_wine() {
  export WINEPREFIX=${1:-$BUILD_DIR/wineprefix} WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  "$ROOT/scripts/make-prefix.sh" "$WINEPREFIX"
  wineserver -p || true  # one already running for the prefix (exit 2) is used as it is
  wine cmd /c exit 0 >/dev/null 2>&1 || true
}

vq_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "${VQ_XVFB_PID:-}" ]; then
    kill "$VQ_XVFB_PID" 2>/dev/null || true
  fi
}
