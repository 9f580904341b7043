#!/usr/bin/env bash
# Drag and drop with real mouse events on a virtual X screen: an attribute letter dragged onto the
# placeholder of a condition binds it, and a function dragged below the conditions makes a new
# one; an attribute dragged by its name binds it as well, and the second condition dragged straight
# up onto "Löschen", past the first, is the one deleted. Then the context menus, undo, a solve and
# the solution table copied with Strg+A, Strg+C. The probe program shows the real window, says
# where things are and reports every change of the conditions and of the clipboard; screenshots
# stay in the output folder for a look: after-drops.png, condition-menu.png, attribute-menu.png,
# undo.png, after-undo.png, solution-copied.png. Last, a placeholder bound with the keyboard alone:
# the menu key on the selected condition, and the arrow keys to the attribute.
#
#   DragTest.sh DRAG_PROBE SCREEN_GRAB OUTPUT_DIR
set -euo pipefail
probe=$1
grab=$2
out=$3
mkdir -p "$out"
source "$(dirname "$0")/VirtualScreen.sh"
start_virtual_screen

"$probe" "$work" >"$work/probe.out" 2>"$work/probe.log" &
probe_pid=$!
stop_at_exit "$probe_pid"

# Waits until the probe has printed a line matching $1.
wait_for() {
  for _ in $(seq 100); do
    grep -q -- "$1" "$work/probe.out" && return 0
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "erwartet: $1"
  cat "$work/probe.out" "$work/probe.log"
  return 1
}

place() {
  grep "^$1: " "$work/probe.out" | head -n1 | cut -d' ' -f"$(($(echo "$1" | wc -w) + 1))"-
}

# Press, move past the drag distance in small steps, travel to the target, release.
drag() {
  read -r x0 y0 <<<"$1"
  read -r x1 y1 <<<"$2"
  xdotool mousemove "$x0" "$y0"
  sleep 0.2
  xdotool mousedown 1
  for step in 3 6 9 12 15; do
    xdotool mousemove "$((x0 + step))" "$((y0 + step))"
    sleep 0.05
  done
  for part in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((x0 + (x1 - x0) * part / 8))" "$((y0 + (y1 - y0) * part / 8))"
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
}

wait_for "^Unter den Bedingungen: "
wait_for "^Bedingungen: 0 a=$"

drag "$(place "Merkmal b")" "$(place "Platzhalter")"
wait_for "^Bedingungen: 0 a=1$"

drag "$(place "Funktion")" "$(place "Unter den Bedingungen")"
wait_for "^Bedingungen: 0 a=1 | 0 a=$"

drag "$(place "Name c")" "$(place "Platzhalter")"
wait_for "^Bedingungen: 0 a=1,2 | 0 a=$"

# Straight up in small steps: the first condition lies between the second and the button.
read -r x0 y0 <<<"$(place "Bedingung 2")"
read -r x1 y1 <<<"$(place "Löschen")"
xdotool mousemove "$x0" "$y0"
sleep 0.2
xdotool mousedown 1
for ((y = y0 - 2; y >= y1; y -= 2)); do
  xdotool mousemove "$x0" "$y"
  sleep 0.02
done
sleep 0.3
xdotool mouseup 1
wait_for "^Bedingungen: 0 a=1,2$"
"$grab" "$out/after-drops.png" >/dev/null
echo "Ziehen und Ablegen: $(grep '^Bedingungen' "$work/probe.out" | tail -n1)"

# The menu of a condition with the attributes for its placeholder, then the one of an attribute.
read -r px py <<<"$(place "Platzhalter")"
xdotool mousemove "$px" "$py" click 3
sleep 0.5
xdotool mousemove "$((px + 30))" "$((py + 12))"
sleep 0.8
"$grab" "$out/condition-menu.png" >/dev/null
xdotool key Escape Escape
sleep 0.3
read -r ax ay <<<"$(place "Name c")"
xdotool mousemove "$ax" "$ay" click 3
sleep 0.5
"$grab" "$out/attribute-menu.png" >/dev/null
xdotool key Escape
sleep 0.3

# Strg+Z brings the deleted condition back; the menu "Bearbeiten" names the steps.
xdotool key ctrl+z
wait_for "^Bedingungen: 0 a=1,2 | 0 a=$"
xdotool key alt+b
sleep 0.5
"$grab" "$out/undo.png" >/dev/null
xdotool key Escape
xdotool key ctrl+shift+z
wait_for "^Bedingungen: 0 a=1,2$"
"$grab" "$out/after-undo.png" >/dev/null

# Exactly one of Blau and Gelb, Rot free: four solutions. The table copied as a whole, a TAB
# between the names of a row.
xdotool key F9
sleep 1
read -r tx ty <<<"$(place "Reiter Lösung")"
xdotool mousemove "$tx" "$ty" click 1
wait_for "^Lösung: "
read -r gx gy <<<"$(place "Lösung")"
xdotool mousemove "$gx" "$gy" click 1
xdotool key ctrl+a ctrl+c
wait_for "^Zwischenablage: "
xdotool mousemove "$gx" "$gy" click 3
sleep 0.5
"$grab" "$out/solution-copied.png" >/dev/null
xdotool key Escape
copied=$(grep "^Zwischenablage: " "$work/probe.out" | tail -n1)
echo "$copied"
case "$copied" in
  *"Blau / "*"Gelb"*|*"Gelb / "*"Blau"*) ;;
  *) echo "die kopierte Lösungstabelle fehlt: $copied"; exit 1 ;;
esac
grep -q "Rot|Blau\|Rot|Gelb" <<<"$copied" || { echo "kein TAB zwischen den Namen: $copied"; exit 1; }

read -r tx ty <<<"$(place "Reiter Rätsel")"
xdotool mousemove "$tx" "$ty" click 1
sleep 0.3
xdotool mousemove "$px" "$py" click 1
sleep 0.3
xdotool key Home Menu
sleep 0.5
xdotool key Down Right
sleep 0.3
xdotool key Return
wait_for "^Bedingungen: 0 a=1,2,0$"
echo "Mit der Tastatur gebunden: $(grep '^Bedingungen' "$work/probe.out" | tail -n1)"
