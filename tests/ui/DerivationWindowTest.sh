#!/usr/bin/env bash
# The built window program on a virtual X screen of its own: a start form is typed into the
# input and a goal into the goal field beside it, and Enter there finds the way with the algebra's
# rules. The screenshot derivation.png stays in the output folder for a look: it must show the
# rows of the derivation drawn, more than the input alone would give, each step with the part it
# changed on a light yellow ground.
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
# Extension inside a cross: "[[a][b]][[a]b]" is "a", so "[[x][[a][b]][[a]b]]" is "[[x]a]", after
# C5 has put the crosses in order and before it puts them in order again. Tab goes from the input
# to the goal field.
xdotool type --delay 40 '((x)((a)(b))((a)b))'
xdotool key Tab
xdotool type --delay 40 '((x)a)'
xdotool key Return
sleep 2
after=$(bands "$out/derivation.png")
echo "vorher $before, nach der Suche $after Zeilenbänder"
# The input row drawn gives one band more; the steps at least one beyond it.
[ "$after" -ge $((before + 2)) ] || fail "die gefundene Herleitung ist nicht gezeichnet"
# The ground of a changed part, as the converter draws it.
marked=$("$grab" --colour fff0a0 "$out/derivation.png")
echo "markierte Bildpunkte: vorher $("$grab" --colour fff0a0 "$out/before.png"), nachher $marked"
[ "$marked" -gt 50 ] || fail "die Stellen der Schritte sind nicht markiert"
kill -0 "$program_pid" || fail "kreuzform läuft nicht mehr"
