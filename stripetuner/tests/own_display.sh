# Sourced by the scripts that run a test in a Wine prefix of their own. Such a prefix shows a
# virtual desktop of its own, a window as big as the screen: on the display that the other
# tests share it would cover their windows for as long as it runs, and a test that reads what
# its window shows on the screen would read this empty desktop instead. The prefix gets a
# display of its own; the X server picks a free display number itself.

own_display_pid=

# Starts the display and sets DISPLAY to it.
start_own_display() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  own_display_pid=$!
  for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    sleep 0.05
  done
  local number
  number=$(head -n 1 "$number_file")
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "own_display: the X server did not start" >&2
    stop_own_display
    return 1
  fi
  export DISPLAY=":$number"
}

stop_own_display() {
  if [ -n "$own_display_pid" ]; then
    kill "$own_display_pid" 2>/dev/null || true
    wait "$own_display_pid" 2>/dev/null || true
    own_display_pid=
  fi
}
