#!/usr/bin/env bash
# The open dialog of the built window program on a virtual X screen, opened with Ctrl+O as a user
# would, in a documents folder holding a puzzle whose name is Latin-1 ("Rätsel.ini" from an older
# system): Qt cannot list it, and the notice below the list names it and how to rename it. The
# screenshot stays in the output folder for a look: open-dialog-hidden-name.png.
#
#   OpenDialogTest.sh KREUZFORM SCREEN_GRAB OUTPUT_DIR
set -euo pipefail
source "$(dirname "$0")/VirtualScreen.sh"
start_window_test "$@"

export HOME="$work/home"
mkdir -p "$HOME/Documents"
export XDG_DOCUMENTS_DIR="$HOME/Documents"
printf '[specifications]\n0=a;Rot;\n' >"$HOME/Documents/$(printf 'R\344tsel.ini')"
printf '[specifications]\n0=a;Blau;\n' >"$HOME/Documents/lesbar.ini"
start_kreuzform "$program"

window=$(xdotool search --sync --onlyvisible --name ' - kreuzform$' | head -n1)
xdotool windowfocus --sync "$window"
sleep 1
xdotool key ctrl+o
dialog=$(wait_for_window '^Rätsel öffnen$') || true
[ -n "$dialog" ] || fail "kein Dialog nach Strg+O"
sleep 1
"$grab" "$out/open-dialog-hidden-name.png" >/dev/null
xdotool key Escape
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "das Programm endet mit dem Dialog"
echo "ok"
