# Shared by the tests that run the real window on a virtual X screen of its own. Sourcing it makes
# a work folder that goes away at the end; start_virtual_screen starts Xvfb on a free display,
# points DISPLAY at it, keeps the programs' settings and runtime files in the work folder and
# puts an empty rule file there, so the build's own rule file and the user's settings stay
# untouched. Processes handed to stop_at_exit are stopped at the end, last first.
# start_kreuzform starts a copy of the program in the work folder, beside the rule file there;
# fail ends the test with a message (and the program's output when it is gone); bands counts the
# dark bands of a new screenshot with the screen grabber named by $grab.
work=$(mktemp -d)
processes_to_stop=()

stop_at_exit() {
  processes_to_stop+=("$1")
}

finish_virtual_screen() {
  local i
  for ((i = ${#processes_to_stop[@]} - 1; i >= 0; i--)); do
    kill "${processes_to_stop[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish_virtual_screen EXIT

start_virtual_screen() {
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -wr -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  stop_at_exit $!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb startet nicht"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  # What the window remembers (size, recent files) and its runtime files stay in the work folder.
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  printf '[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\n' >"$work/kreuzform.ini"
}

# start_window_test PROGRAM SCREEN_GRAB OUTPUT_DIR: takes the arguments every window test
# starts with (program, grab, out), empties the output folder of an earlier run's screenshots and
# starts the virtual screen.
start_window_test() {
  program=$1
  grab=$2
  out=$3
  mkdir -p "$out"
  rm -f "$out"/*.png
  start_virtual_screen
}

# start_kreuzform PROGRAM: sets program_pid.
start_kreuzform() {
  cp "$1" "$work/kreuzform"
  "$work/kreuzform" 2>"$work/kreuzform.log" &
  program_pid=$!
  stop_at_exit "$program_pid"
}

fail() {
  echo "$*"
  kill -0 "$program_pid" 2>/dev/null || { echo "kreuzform läuft nicht mehr"; cat "$work/kreuzform.log"; }
  exit 1
}

# bands FILE: prints the number of dark bands of a new screenshot saved as FILE.
bands() {
  local count _
  read -r count _ < <("$grab" "$1")
  echo "$count"
}

# wait_for_window TITLE: prints the id of a visible window whose title matches the regular
# expression TITLE, waiting up to ten seconds; fails when none comes. xdotool's own --sync gives
# up at once when a window closes while it looks through them (as a dialog does that hands over
# to a message box), so the search is repeated instead.
wait_for_window() {
  local id _
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
