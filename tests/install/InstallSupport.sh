# What the test of the install and the test of the Debian package share: a temporary folder
# removed at the end, the message that fails a test, and the files an installed kreuzform
# consists of. Sourced, not run.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
fail() { echo "FEHLER: $*"; exit 1; }

# expected_package_files SOURCE_DIR WITH_WINDOW(ON|OFF): one path a line, relative to the root.
expected_package_files() {
  local source_dir=$1 with_window=$2
  printf '%s\n' usr/bin/kreuzform-cli usr/share/kreuzform/kreuzform.ini \
    usr/share/kreuzform/algebra.ini \
    usr/share/man/man1/kreuzform-cli.1.gz usr/share/doc/kreuzform/copyright \
    usr/share/doc/kreuzform/changelog.gz
  local example
  for example in "$source_dir"/examples/*.ini; do
    echo "usr/share/kreuzform/examples/$(basename "$example")"
  done
  if [ "$with_window" = ON ]; then
    printf '%s\n' usr/bin/kreuzform usr/libexec/kreuzform/kreuzform-picture \
      usr/share/man/man1/kreuzform.1.gz \
      usr/share/applications/kreuzform.desktop usr/share/icons/hicolor/scalable/apps/kreuzform.svg
  fi
}
