#!/usr/bin/env bash
# Drag and drop with real mouse events on a virtual X screen: an attribute letter dragged onto the
# placeholder of a condition binds it, and a function dragged below the conditions makes a new
# one. The probe program shows the real window, says where things are and reports every change
# of the conditions; a screenshot stays in the output folder for a look.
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

"$grab" "$out/after-drops.png" >/dev/null
echo "Ziehen und Ablegen: $(tail -n1 "$work/probe.out")"
