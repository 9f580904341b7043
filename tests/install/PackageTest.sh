#!/usr/bin/env bash
# The Debian package as a user gets it from cpack, built under a strict umask: unpacked into a
# temporary root it holds exactly the program's files with the modes Debian's packages have, its
# programs are stripped Release builds that run, its manual pages and changelog are compressed as
# Debian wants and the pages are not hyphenated, its fields name what it needs, and lintian finds
# no error in it (its warnings are printed).
#
#   PackageTest.sh CPACK BUILD_DIR SOURCE_DIR WITH_WINDOW(ON|OFF) VERSION [LINTIAN]
set -euo pipefail
cpack=$1
build=$2
source_dir=$3
with_window=$4
version=$5
lintian=${6:-}

. "$(dirname "$0")/InstallSupport.sh"

# 027 is a common hardened umask: the package's folders must not inherit it.
(umask 027 && "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/out/kreuzform_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack hat kein $(basename "$deb") gebaut"
dpkg-deb -x "$deb" "$root"

# Exactly the program's files, nothing of the build beside them.
expected_package_files "$source_dir" "$with_window" | sort >"$work/expected"
(cd "$root" && find . -type f -printf '%P\n' | sort) >"$work/packed"
diff -u "$work/expected" "$work/packed" \
  || fail "das Paket enthält nicht genau die erwarteten Dateien"
# Owned by root, folders and programs 755, every other file 644.
dpkg-deb -c "$deb" | awk '
  $2 != "root/root" { print "Besitzer " $2 ": " $6; bad = 1 }
  /^d/ && $1 != "drwxr-xr-x" { print $1 " " $6; bad = 1 }
  /^-/ && $6 ~ /^\.\/usr\/(bin|libexec)\// && $1 != "-rwxr-xr-x" { print $1 " " $6; bad = 1 }
  /^-/ && $6 !~ /^\.\/usr\/(bin|libexec)\// && $1 != "-rw-r--r--" { print $1 " " $6; bad = 1 }
  END { exit bad }' || fail "Besitzer oder Rechte im Paket sind nicht die üblichen"

# The programs: no debugging information and no symbol table, and built by the package's own
# Release tree, whose link binds every symbol at start (the developer's build does not).
shopt -s nullglob # a build without the window has no libexec/kreuzform/
for program in "$root"/usr/bin/* "$root"/usr/libexec/kreuzform/*; do
  sections=$(readelf -S --wide "$program")
  if grep -q -e '\.debug_' -e ' \.symtab ' <<<"$sections"; then
    fail "$(basename "$program") ist nicht gestrippt"
  fi
  dynamic=$(readelf -d "$program")
  grep -q -E 'BIND_NOW|FLAGS.*\bNOW\b' <<<"$dynamic" \
    || fail "$(basename "$program") kommt nicht aus dem Release-Build des Pakets"
done
export HOME=$work/home XDG_CONFIG_HOME=$work/xdg
[ "$("$root/usr/bin/kreuzform-cli" transform --final 'a[a]')" = '[]' ] \
  || fail "das kreuzform-cli des Pakets formt a[a] nicht zu [] um"
if [ "$with_window" = ON ]; then
  "$root/usr/bin/kreuzform-cli" transform --export "$work/umformung.png" '[[a]]' \
    || fail "das kreuzform-cli des Pakets zeichnet kein Bild"
  # Still running after two seconds: the window came up and waits for its user.
  status=0
  QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/kreuzform" >"$work/window.log" 2>&1 \
    || status=$?
  [ "$status" -eq 124 ] \
    || { cat "$work/window.log"; fail "das Fenster des Pakets endet mit Status $status"; }
fi

# Compressed at the highest level without name or time, so the same sources give the same package.
for page in "$root"/usr/share/man/man1/*.gz "$root/usr/share/doc/kreuzform/changelog.gz"; do
  gzip -t "$page" || fail "$page ist kein gzip"
  header=$(od -An -tx1 -N10 "$page" | tr -d ' \n')
  [ "${header:6:10}" = 0000000000 ] || fail "$page trägt Namen oder Zeit der Kompression"
  [ "${header:16:2}" = 02 ] || fail "$page ist nicht mit -9 komprimiert"
done
# The newest changelog entry is the package's version and maintainer, as dpkg reads it.
zcat "$root/usr/share/doc/kreuzform/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] \
  || fail "der Changelog nennt nicht die Version $version"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$maintainer" ] \
  || fail "der Changelog nennt nicht den Maintainer des Pakets"
# German words broken by English rules read as garbage ("Ze-ichen"): a narrow rendering shows
# whether man hyphenates anything.
if command -v man >/dev/null; then
  export LC_ALL=C.UTF-8
  for page in "$root"/usr/share/man/man1/*.gz; do
    text=$(MANWIDTH=40 man -l "$page" 2>&1)
    if grep -n '[[:alpha:]]‐$' <<<"$text"; then
      fail "$(basename "$page") wird getrennt"
    fi
  done
fi

# What the package needs and recommends.
grep -q '\bfonts-dejavu-core\b' <<<"$(dpkg-deb -f "$deb" Depends)" \
  || fail "das Paket hängt nicht von fonts-dejavu-core ab"
recommends=$(dpkg-deb -f "$deb" Recommends)
if [ "$with_window" = ON ]; then
  grep -q '\blibqt6widgets6\b' <<<"$(dpkg-deb -f "$deb" Depends)" \
    || fail "das Paket hängt nicht von libqt6widgets6 ab"
  # Qt's own dialogs speak German only with Qt's translations.
  [ "$recommends" = qt6-translations-l10n ] || fail "das Paket empfiehlt \"$recommends\""
else
  [ -z "$recommends" ] || fail "ohne Fenster empfiehlt das Paket \"$recommends\""
fi

if [ -n "$lintian" ]; then
  status=0
  "$lintian" --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
  grep -v 'running with root privileges' "$work/lintian.log" || true
  [ "$status" -eq 0 ] || fail "lintian findet Fehler im Paket (Status $status)"
fi
echo "Paket vollständig"
