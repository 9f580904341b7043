#!/usr/bin/env bash
# kreuzform's whole set-up on Debian 12: installs what is missing from Debian's packages, builds,
# and then starts the window, runs the tests, or runs the tests under the sanitizers.
#
#   ./build.sh start      build what the window needs, and start it
#   ./build.sh test       build everything and run all tests
#   ./build.sh sanitize   build with AddressSanitizer and UndefinedBehaviorSanitizer, run all tests
#   ./build.sh fuzz [SECONDS]   build the fuzz targets with clang and run each for SECONDS (30)
set -euo pipefail
cd "$(dirname "$0")"

# What configuring and building the window needs; the tests, the sanitizer run and the fuzzing
# need the rest. A first start installs only the first list, which saves most of the download.
start_packages=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev
                libgmock-dev libbenchmark-dev fonts-dejavu-core qt6-translations-l10n)
# pdflatex with TikZ compiles the LaTeX exports in the tests.
packages=("${start_packages[@]}" xvfb xauth xdotool clang libclang-rt-14-dev poppler-utils
          desktop-file-utils dpkg-dev file lintian texlive-latex-base texlive-pictures)

# install_missing_packages PACKAGE...
install_missing_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installiere: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure DIR [cmake options...]
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# build DIR [cmake options...]: everything
build() {
  configure "$@"
  cmake --build "$1" --parallel "$(nproc)"
}

run_tests() {
  local dir=$1
  ctest --test-dir "$dir" --output-on-failure --timeout 900 -j "$(nproc)"
}

case "${1:-}" in
  start)
    install_missing_packages "${start_packages[@]}"
    configure build
    cmake --build build --parallel "$(nproc)" --target kreuzform kf_rule_file
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      echo "Kein Bildschirm gefunden (DISPLAY ist nicht gesetzt): das Fenster kann hier nicht starten."
      exit 1
    fi
    exec build/bin/kreuzform
    ;;
  test)
    install_missing_packages "${packages[@]}"
    build build
    run_tests build
    ;;
  sanitize)
    install_missing_packages "${packages[@]}"
    # -O1 with line tables only: the sanitizers' reports keep file and line, and the build takes
    # half the compile time of -O2 with full debug information, which CI pays on two cores.
    build build-sanitize -DKREUZFORM_SANITIZE=ON -DKREUZFORM_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
    ;;
  fuzz)
    install_missing_packages "${packages[@]}"
    fuzz/run.sh "${2:-30}"
    ;;
  *)
    echo "Aufruf: ./build.sh start | test | sanitize | fuzz [SEKUNDEN]" >&2
    exit 1
    ;;
esac
