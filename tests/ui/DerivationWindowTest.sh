#!/usr/bin/env bash
# The built window program on a virtual X screen of its own: a start form is typed into the
# input and a goal into the goal field beside it, and Enter there finds the way with the algebra's
# rules. The screenshot derivation.png stays in the output folder for a look: it must show the
# rows of the derivation drawn, more than the input alone would give.
#
#   DerivationWindowTest.sh KREUZFORM SCREEN_GRAB OUTPUT_DIR
set -euo pipefail
source "$(dirname "$0")/VirtualScreen.sh"
start_window_test "$@"

printf '[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nJ1=[[a]a]=\nC1=[[a]]=a\nC3=[]a=[]\nC2=[ab]b=[a]b\nC4=[[a]b]a=a\nC6=[[a][b]][[a]b]=a\n' \
  >"$work/kreuzform.ini"

start_kreuzform "$program"
window=$(xdotool search --sync --onlyvisible --name ' - kreuzform$' | head -n1)
xdotool windowfocus --sync "$window"
sleep 1
"$grab" "$out/before.png" >/dev/null
before=$(bands "$out/before.png")
# Extension: "[[a][b]][[a]b]" is "a". Tab goes from the input to the goal field.
xdotool type --delay 40 '((a)(b))((a)b)'
xdotool key Tab
xdotool type --delay 40 'a'
xdotool key Return
sleep 2
after=$(bands "$out/derivation.png")
echo "vorher $before, nach der Suche $after Zeilenbänder"
# The input row drawn gives one band more; the steps at least one beyond it.
[ "$after" -ge $((before + 2)) ] || fail "die gefundene Herleitung ist nicht gezeichnet"
kill -0 "$program_pid" || fail "kreuzform läuft nicht mehr"
