#!/usr/bin/env bash
# The built window program on a virtual X screen of its own, with a rule in the rule file beside
# it that keeps a transformation going for ten million steps (X=a=aa: C5 takes back each doubling):
#  1. type "[]ab", press Enter, and after a second check that the window still repaints (the
#     status line counts the steps), press Escape, and check that the window has come to rest
#     within a second, showing the stopped run; Ctrl+End in the grid shows its end: the line of
#     the steps left out and the latest step;
#  2. start the run again, press Escape after a second and type a character at once, and again
#     every tenth of a second: the input takes one only once the run has stopped, and the grid
#     then shows the input row alone, which must happen within a second;
#  3. check that the program's memory stayed bounded all along (its peak resident size).
# The screenshots stay in the output folder for a look: start.png (the empty input with its
# hint), running.png, stopped.png, stopped-end.png and typed.png.
#
#   EndlessRunTest.sh KREUZFORM SCREEN_GRAB OUTPUT_DIR MAX_PEAK_MB
set -euo pipefail
max_peak_kb=$(($4 * 1024))
source "$(dirname "$0")/VirtualScreen.sh"
start_window_test "$@"

printf '[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nX=a=aa\n' >"$work/kreuzform.ini"
start_kreuzform "$program"

now_ms() {
  date +%s%3N
}

# Takes screenshots into $1 until two in a row are the same, for at most $2 milliseconds; prints
# how long that took.
wait_until_still() {
  local start
  start=$(now_ms)
  "$grab" "$1" >/dev/null
  while [ $(($(now_ms) - start)) -le "$2" ]; do
    sleep 0.1
    cp "$1" "$work/previous.png"
    "$grab" "$1" >/dev/null
    if cmp -s "$1" "$work/previous.png"; then
      echo $(($(now_ms) - start))
      return 0
    fi
  done
  fail "das Bild kommt nach $2 ms nicht zur Ruhe"
}

window=$(xdotool search --sync --onlyvisible --name ' - kreuzform$' | head -n1)
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1

# 1. The empty input shows its hint; "(" and ")" type the cross characters.
"$grab" "$out/start.png" >/dev/null
xdotool type --delay 40 '()ab'
xdotool key Return
sleep 1
"$grab" "$out/running.png" >/dev/null
sleep 0.3
"$grab" "$work/running-later.png" >/dev/null
cmp -s "$out/running.png" "$work/running-later.png" \
  && fail "das Fenster zeichnet während der Umformung nicht neu"
xdotool key Escape
stopped_ms=$(wait_until_still "$out/stopped.png" 1000)
echo "Nach Esc ruht das Bild nach $stopped_ms ms"
cmp -s "$out/stopped.png" "$work/running-later.png" && fail "Esc hat nichts verändert"
# A click into the grid's term column gives it the focus; Ctrl+End goes to its last row.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool key ctrl+End
wait_until_still "$out/stopped-end.png" 2000 >/dev/null
cmp -s "$out/stopped.png" "$out/stopped-end.png" && fail "Strg+Ende zeigt nicht das Ende des Rasters"

# 2. A click into the input, and the same run again.
xdotool mousemove $((X + WIDTH / 2)) $((Y + 62)) click 1
xdotool key End Return
sleep 1
running=$(bands "$work/running-again.png")
xdotool key Escape
escaped=$(now_ms)
answered=""
while [ $(($(now_ms) - escaped)) -le 1000 ]; do
  xdotool type x
  count=$(bands "$out/typed.png")
  if [ "$count" -lt $((running / 2)) ]; then
    answered=$(($(now_ms) - escaped))
    break
  fi
  sleep 0.1
done
[ -n "$answered" ] || fail "das Fenster nimmt nach Esc binnen einer Sekunde keine Eingabe an"
echo "Nach Esc nimmt die Eingabe ein Zeichen an und zeigt es nach $answered ms ($running Zeilenbänder vorher, $count danach)"

# 3. The peak of the resident memory over the program's whole run.
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status")
echo "Höchster Speicherbedarf: $((peak_kb / 1024)) MB"
[ "$peak_kb" -le "$max_peak_kb" ] || fail "zu viel Speicher: $peak_kb kB"
kill -0 "$program_pid" || fail "kreuzform läuft nicht mehr"
