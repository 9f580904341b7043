#!/usr/bin/env bash
# The built window program on a virtual X screen of its own, with the shipped rule file and
# examples beside it, driven by keys and the mouse as a user would:
#  1. type a term (with the key mapping "(" -> "[", ")" -> "]"), press Enter, and check on
#     screenshots that the converter grid shows the step rows drawn;
#  2. transform a term of many steps, scroll the grid with the mouse wheel, and check that every
#     row of the scrolled grid is drawn, no band of blank rows, and again in a larger window;
#  3. open the example damen4 through the menu "Datei" > "Beispiele", solve it through the menu
#     "Rätsel" > "Lösen" and check that the tab "Lösung" shows its two solution rows;
#  4. open a puzzle file with a comment among its attributes, press Ctrl+S, and check that a
#     question comes up before the file is written and that cancelling it leaves the file.
# The screenshots stay in the output folder for a look: before-enter.png, after-enter.png,
# converter-scrolled.png, converter-larger.png, puzzle.png (the tab "Rätsel" with damen4),
# solution-before.png, solution.png and loss-question.png.
#
#   WindowTest.sh KREUZFORM SCREEN_GRAB OUTPUT_DIR SOURCE_DIR
set -euo pipefail
source_dir=$4
source "$(dirname "$0")/VirtualScreen.sh"
start_window_test "$@"

# The program with its own copies of the rule file and the examples beside it, so the build's
# files stay untouched.
cp "$source_dir/rules/kreuzform.ini" "$work/kreuzform.ini"
cp -r "$source_dir/examples" "$work/examples"
# Sorted between "eis" and "kuchen" in the examples menu; its comment would go with a save.
printf '[specifications]\n; Farben wie im Buch\n0=a;Rot;\n1=b;Blau;\n[functions]\n0=<1|{a}>;nur 1 aus {a};\n' \
  >"$work/examples/farben.ini"
start_kreuzform "$program"

# Takes screenshots into $1 until at least $2 dark bands show, for at most ten seconds; prints
# the last count.
wait_for_bands() {
  local count
  for _ in $(seq 50); do
    count=$(bands "$1")
    [ "$count" -ge "$2" ] && break
    sleep 0.2
  done
  echo "$count"
}

# Takes screenshots into $1 until two in a row are the same, for at most ten seconds.
wait_until_still() {
  "$grab" "$1" >/dev/null
  for _ in $(seq 50); do
    sleep 0.2
    cp "$1" "$work/previous.png"
    "$grab" "$1" >/dev/null
    cmp -s "$1" "$work/previous.png" && return 0
  done
  fail "das Bild kommt nicht zur Ruhe"
}

window=$(xdotool search --sync --onlyvisible --name ' - kreuzform$' | head -n1)
xdotool windowfocus --sync "$window"
# X, Y, WIDTH and HEIGHT of the window.
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1

# 1. Type and transform: "[ab][ba]" gives the rows "2 * C5" and "Ende" below the input row.
xdotool type --delay 40 '(ab)(ba)'
sleep 1
before=$(bands "$out/before-enter.png")
xdotool key Return
after=$(wait_for_bands "$out/after-enter.png" $((before + 2)))
echo "Zeilenbänder vor Enter: $before, danach: $after"
[ "$after" -ge $((before + 2)) ] || fail "keine gezeichneten Schrittzeilen"

# 2. Nine implications in a ring take 27 steps with the shipped rules, more rows than the grid
# shows at once; every term is wider than the column of step labels, and all fit beside it, so
# counting pixels only right of it sees a row whose term is not drawn. Shift+Tab takes the focus,
# and the blinking text cursor, from the input to the tabs; then the wheel scrolls nine rows down.
labels_end=$((X + 150))
xdotool key ctrl+a
xdotool type --delay 20 '(((a)b)((b)c)((c)d)((d)e)((e)f)((f)g)((g)h)((h)i)((i)a))'
xdotool key Return shift+Tab
wait_until_still "$work/transformed.png"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
for _ in 1 2 3; do
  xdotool click 5
  sleep 0.2
done
sleep 0.5
read -r scrolled gap < <("$grab" "$out/converter-scrolled.png" "$labels_end")
echo "Umformer nach dem Rollen: $scrolled Zeilenbänder, größte Lücke $gap Pixel"
if cmp -s "$work/transformed.png" "$out/converter-scrolled.png"; then
  fail "das Mausrad rollt das Raster nicht"
fi
# Between the terms of two drawn rows lie a few pixels; a gap taller than a row is a row, or
# several, left blank.
[ "$gap" -le 40 ] || fail "leere Zeilen im gerollten Raster: $gap Pixel ohne gezeichneten Term"
# The same in a larger window, whose grid shows more rows.
xdotool windowsize --sync "$window" 900 650
wait_until_still "$out/converter-larger.png"
read -r larger gap < <("$grab" "$out/converter-larger.png" "$labels_end")
echo "Umformer in 900x650: $larger Zeilenbänder, größte Lücke $gap Pixel"
[ "$larger" -gt "$scrolled" ] || fail "das größere Fenster zeigt nicht mehr Zeilen"
[ "$gap" -le 40 ] || fail "leere Zeilen im größeren Fenster: $gap Pixel ohne gezeichneten Term"

# 3. "Datei" > "Beispiele" (the first item with the mnemonic B) > the third example, damen4.
xdotool key alt+d
sleep 0.3
xdotool key b
sleep 0.5
xdotool key Down Down Return
wait_for_window '^damen4\.ini - kreuzform$' >/dev/null \
  || fail "das Beispiel damen4 ist nicht geladen: $(xdotool getwindowname "$window")"
# Ctrl+Tab: the tab "Rätsel" with the puzzle, once more: the tab "Lösung", which loading left
# without a table.
xdotool key ctrl+Tab
sleep 0.5
"$grab" "$out/puzzle.png" >/dev/null
xdotool key ctrl+Tab
sleep 0.5
unsolved=$(bands "$out/solution-before.png")
# "Rätsel" > "Lösen": four queens on a board of four have two solutions, one row each.
xdotool key alt+r
sleep 0.3
xdotool key l
solved=$(wait_for_bands "$out/solution.png" $((unsolved + 2)))
echo "Seite Lösung vor dem Lösen: $unsolved Zeilenbänder, danach: $solved"
[ "$solved" -ge $((unsolved + 2)) ] || fail "keine Lösungszeilen auf der Seite Lösung"
kill -0 "$program_pid" || fail "kreuzform läuft nicht mehr"

# 4. "Datei" > "Beispiele" > farben (the sixth), then Ctrl+S: the question names the comment that
# the save would lose, and Escape leaves the file as it was.
cp "$work/examples/farben.ini" "$work/farben-vorher.ini"
xdotool key alt+d
sleep 0.3
xdotool key b
sleep 0.5
xdotool key Down Down Down Down Down Return
wait_for_window '^farben\.ini - kreuzform$' >/dev/null \
  || fail "farben.ini ist nicht geladen: $(xdotool getwindowname "$window")"
xdotool key ctrl+s
question=$(wait_for_window '^kreuzform$') \
  || fail "keine Frage vor dem Speichern"
sleep 0.5
"$grab" "$out/loss-question.png" >/dev/null
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name '^kreuzform$' >/dev/null && fail "die Frage bleibt offen"
cmp -s "$work/examples/farben.ini" "$work/farben-vorher.ini" || fail "farben.ini wurde überschrieben"
echo "Frage vor dem Speichern: Fenster $question, Datei unverändert"
kill -0 "$program_pid" || fail "kreuzform läuft nicht mehr"
