#!/usr/bin/env bash
# The export of a derivation in the built window program on a virtual X screen, driven by keys as
# a user would: a rule that wraps its match for ever is stopped with Esc after a second, which
# leaves hundreds of ever deeper rows; "Bearbeiten" > "Umformung exportieren..." into an SVG file
# is refused at once with the error box that gives the size, and no file is written; the window
# goes on, and a small derivation is exported, which the status line says. The screenshots stay
# in the output folder for a look: export-refused.png (the error box) and export-done.png.
#
#   ExportWindowTest.sh KREUZFORM SCREEN_GRAB OUTPUT_DIR
set -euo pipefail
source "$(dirname "$0")/VirtualScreen.sh"
start_window_test "$@"

printf '[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nR=[a]=[[[a]]]\n' >"$work/kreuzform.ini"
start_kreuzform "$program"

# "Bearbeiten" > "Umformung exportieren...", the file name $1 typed into the dialog.
export_into() {
  xdotool key alt+b
  sleep 0.3
  xdotool key e
  local dialog
  dialog=$(wait_for_window '^Umformung exportieren$') || fail "kein Dialog zum Exportieren"
  [ -n "$dialog" ] || fail "kein Dialog zum Exportieren"
  sleep 0.5
  xdotool type --delay 10 "$1"
  xdotool key Return
}

window=$(xdotool search --sync --onlyvisible --name ' - kreuzform$' | head -n1)
xdotool windowfocus --sync "$window"
sleep 1

xdotool type --delay 40 '(x)'
xdotool key Return
sleep 1
xdotool key Escape
sleep 1

export_into "$work/tief.svg"
box=$(wait_for_window '^Fehler$') || true
[ -n "$box" ] || fail "kein Fehlerfenster nach dem Export einer zu großen Umformung"
sleep 0.5
"$grab" "$out/export-refused.png" >/dev/null
[ ! -e "$work/tief.svg" ] || fail "die zu große Umformung wurde doch geschrieben"
xdotool key Return
sleep 0.5

# A small derivation is written as a whole; the status line names the file. Without a cross the
# rule never applies, and C5 sorts the letters.
# A click into the input edit, which lies below the menu bar and the tabs, gives it the keys.
xdotool mousemove --window "$window" 300 62 click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 40 'ba'
xdotool key Return
sleep 1
export_into "$work/klein.svg"
for _ in $(seq 50); do
  [ -s "$work/klein.svg" ] && break
  sleep 0.2
done
[ -s "$work/klein.svg" ] || fail "die kleine Umformung wurde nicht geschrieben"
sleep 0.5
"$grab" "$out/export-done.png" >/dev/null
grep -q '<svg' "$work/klein.svg" || fail "klein.svg ist kein SVG-Bild"
kill -0 "$program_pid" || fail "kreuzform läuft nicht mehr"
