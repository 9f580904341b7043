#!/usr/bin/env bash
# The built window program on a virtual X screen of its own: type a term (with the key mapping
# "(" -> "[", ")" -> "]"), press Enter, and check on screenshots that the converter grid shows
# the step rows drawn. The screenshots stay in the output folder for a look.
#
#   WindowTest.sh KREUZFORM SCREEN_GRAB OUTPUT_DIR
set -euo pipefail
program=$1
grab=$2
out=$3
mkdir -p "$out"
source "$(dirname "$0")/VirtualScreen.sh"
start_virtual_screen

# The program with its own copy of the rule file beside it, so the build's file stays untouched.
cp "$program" "$work/kreuzform"
"$work/kreuzform" 2>"$work/kreuzform.log" &
program_pid=$!
stop_at_exit "$program_pid"

window=$(xdotool search --sync --onlyvisible --name ' - kreuzform$' | head -n1)
xdotool windowfocus --sync "$window"
sleep 1
xdotool type --delay 40 '(ab)(ba)'
sleep 1
before=$("$grab" "$out/before-enter.png")
xdotool key Return

after=$before
for _ in $(seq 50); do
  sleep 0.2
  after=$("$grab" "$out/after-enter.png")
  [ "$after" -ge $((before + 2)) ] && break
done
echo "Zeilenbänder vor Enter: $before, danach: $after"
kill -0 "$program_pid" || { echo "kreuzform läuft nicht mehr"; cat "$work/kreuzform.log"; exit 1; }
# The input "[ab][ba]" gives the rows "2 * C5" and "Ende" below the input row.
[ "$after" -ge $((before + 2)) ] || { echo "keine gezeichneten Schrittzeilen"; exit 1; }
