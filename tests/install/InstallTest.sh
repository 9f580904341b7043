#!/usr/bin/env bash
# An install into a temporary DESTDIR: every file a desktop program needs is in its place, the
# menu entry passes desktop-file-validate, and the installed kreuzform-cli finds its rule file -
# the user's copy in the XDG config folder, made from the shipped one, unless one lies beside it.
#
#   InstallTest.sh BUILD_DIR SOURCE_DIR WITH_WINDOW(ON|OFF) [DESKTOP_FILE_VALIDATE]
set -euo pipefail
build=$1
source_dir=$2
with_window=$3
validate=${4:-}

. "$(dirname "$0")/InstallSupport.sh"

DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" \
  || { cat "$work/install.log"; fail "cmake --install"; }

mapfile -t expected < <(expected_package_files "$source_dir" "$with_window")
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "$file fehlt"
done
mapfile -t programs < <(printf '%s\n' "${expected[@]}" | grep -e '^usr/bin/' -e '^usr/libexec/')
for program in "${programs[@]}"; do
  [ -x "$root/$program" ] || fail "$program ist nicht ausführbar"
done
cmp -s "$root/usr/share/kreuzform/kreuzform.ini" "$source_dir/rules/kreuzform.ini" \
  || fail "die installierte Regeldatei ist nicht die mitgelieferte"
# Nothing else lands beside the programs: a rule file there would be used instead of the user's.
extra=$(ls "$root/usr/bin" | grep -v -x -e kreuzform -e kreuzform-cli || true)
[ -z "$extra" ] || fail "unerwartet in bin/: $extra"

if [ "$with_window" = ON ] && [ -n "$validate" ]; then
  "$validate" "$root/usr/share/applications/kreuzform.desktop" \
    || fail "desktop-file-validate lehnt kreuzform.desktop ab"
fi

# The installed CLI, run as a user whose config folder does not exist yet.
cli=$root/usr/bin/kreuzform-cli
export HOME=$work/home XDG_CONFIG_HOME=$work/xdg
user_copy=$XDG_CONFIG_HOME/kreuzform/kreuzform.ini
final() { "$cli" transform --final "$1"; }

[ "$(final 'a[a]')" = '[]' ] || fail "mit der mitgelieferten Regeldatei wird a[a] nicht zu []"
cmp -s "$user_copy" "$source_dir/rules/kreuzform.ini" \
  || fail "die Kopie im XDG-Ordner fehlt oder ist nicht die mitgelieferte"
[ ! -e "$root/usr/bin/kreuzform.ini" ] || fail "neben dem Programm wurde eine Regeldatei angelegt"
[ ! -e "$HOME/.config" ] || fail "~/.config wurde trotz XDG_CONFIG_HOME benutzt"

# The user's own copy is read, and kept, from then on.
printf '[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nEigen=[[x]]=x\n' >"$user_copy"
[ "$(final '[[a]]')" = a ] || fail "die eigene Regeldatei im XDG-Ordner wird nicht gelesen"
grep -q '^Eigen=' "$user_copy" || fail "die eigene Regeldatei wurde ersetzt"

# A rule file beside the program (the portable layout) comes first.
printf '[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nDaneben=[[x]]=[x]\n' >"$root/usr/bin/kreuzform.ini"
[ "$(final '[[a]]')" = '[a]' ] || fail "die Regeldatei neben dem Programm wird nicht vorgezogen"

# Pictures are drawn by the installed kreuzform-picture, which kreuzform-cli finds in libexec/.
if [ "$with_window" = ON ]; then
  "$cli" transform --export "$work/umformung.svg" '[[a]]' \
    || fail "das installierte kreuzform-cli zeichnet kein Bild"
  grep -q '<svg' "$work/umformung.svg" || fail "umformung.svg ist kein SVG-Bild"
fi

# Without XDG_CONFIG_HOME the copy goes to ~/.config.
rm "$root/usr/bin/kreuzform.ini"
unset XDG_CONFIG_HOME
[ "$(final 'a[a]')" = '[]' ] || fail "ohne XDG_CONFIG_HOME wird a[a] nicht zu []"
[ -f "$HOME/.config/kreuzform/kreuzform.ini" ] || fail "keine Kopie in ~/.config/kreuzform"
echo "Installation vollständig"
