#!/usr/bin/env bash
# The built window program on a virtual X screen of its own: a term is typed and transformed, and
# then each notation is chosen through the menu "Ansicht" with its keys, as a user would. A
# screenshot of each stays in the output folder for a look: notation-overbar.png,
# notation-box.png, notation-circle.png and notation-parens.png. Each must show the step rows
# drawn and differ from the others; after a restart the last choice is still there.
#
#   NotationsTest.sh KREUZFORM SCREEN_GRAB OUTPUT_DIR
set -euo pipefail
source "$(dirname "$0")/VirtualScreen.sh"
start_window_test "$@"

printf '[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nC1=[[a]]=a\n' >"$work/kreuzform.ini"

start_program() {
  start_kreuzform "$program"
  window=$(xdotool search --sync --onlyvisible --name ' - kreuzform$' | head -n1)
  xdotool windowfocus --sync "$window"
  sleep 1
}

# Takes screenshots into $1 until two in a row are the same, for at most ten seconds; prints the
# number of dark bands of the last.
still_bands() {
  local count _
  "$grab" "$1" >/dev/null
  for _ in $(seq 50); do
    sleep 0.2
    cp "$1" "$work/previous.png"
    read -r count _ < <("$grab" "$1")
    cmp -s "$1" "$work/previous.png" && { echo "$count"; return 0; }
  done
  fail "das Bild kommt nicht zur Ruhe"
}

start_program
# "[[[a]]b][c]x" takes a C1 step and the C5 steps after it: four rows or more.
xdotool type --delay 40 '(((a))b)(c)x'
xdotool key Return
sleep 1
# The menu "Ansicht" (Alt+A) and each notation by its underlined key.
declare -A keys=([overbar]=udiaeresis [box]=k [circle]=o [parens]=m)
for notation in box circle parens overbar; do
  xdotool key alt+a
  sleep 0.3
  xdotool key "${keys[$notation]}"
  bands=$(still_bands "$out/notation-$notation.png")
  echo "Ansicht $notation: $bands Zeilenbänder"
  [ "$bands" -ge 4 ] || fail "in der Ansicht $notation sind die Zeilen nicht gezeichnet"
done
for first in overbar box circle parens; do
  for second in overbar box circle parens; do
    if [ "$first" \< "$second" ] && cmp -s "$out/notation-$first.png" "$out/notation-$second.png"; then
      fail "die Ansichten $first und $second sehen gleich aus"
    fi
  done
done

# The last choice, boxes, is kept for the next start (restarted.png; the window may stand
# elsewhere on the screen then, so only the settings are compared).
xdotool key alt+a
sleep 0.3
xdotool key k
sleep 0.5
xdotool key ctrl+q
wait "$program_pid" || true
start_program
xdotool type --delay 40 '(((a))b)(c)x'
xdotool key Return
bands=$(still_bands "$out/restarted.png")
[ "$bands" -ge 4 ] || fail "nach dem Neustart sind die Zeilen nicht gezeichnet"
grep -rqx 'Schreibweise=box' "$XDG_CONFIG_HOME" || fail "die Ansicht Kästen ist nicht gemerkt"
kill -0 "$program_pid" || fail "kreuzform läuft nicht mehr"
