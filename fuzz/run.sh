#!/usr/bin/env bash
# Builds kreuzform's fuzz targets with clang and libFuzzer (in build-fuzzers, beside the normal
# build) and runs each for SECONDS (default 30) on a copy of its seed corpus in fuzz/corpus/.
# Fails at the first target that crashes, leaks, hangs or runs out of memory, and prints the
# input that did it in hex.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     TARGET: a folder name in fuzz/corpus/ (default: all)
#
# KF_FUZZ_BUILD_DIR chooses another build directory.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift $(($# > 0 ? 1 : 0))
build=${KF_FUZZ_BUILD_DIR:-$root/build-fuzzers}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for corpus in "$root"/fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
fi

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

# Scratch files of the targets go to memory where possible: the program's atomic replacement
# syncs every file it writes.
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
work=$(mktemp -d "$scratch_base/kreuzform-fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

show_findings() {
  local target=$1
  local found=0
  for artifact in "$work/$target"/artifact-*; do
    [ -e "$artifact" ] || continue
    found=1
    echo "Eingabe $(basename "$artifact") ($(stat -c %s "$artifact") Bytes, hex):"
    od -An -tx1 -v "$artifact"
  done
  [ "$found" -eq 1 ] || echo "(keine Eingabe gespeichert)"
}

for target in "${targets[@]}"; do
  program="$build/fuzz_$target"
  if [ ! -x "$program" ] || [ ! -d "$root/fuzz/corpus/$target" ]; then
    echo "Unbekanntes Fuzz-Ziel: $target" >&2
    exit 1
  fi
  mkdir -p "$work/$target/tmp"
  cp -r "$root/fuzz/corpus/$target" "$work/$target/corpus"
  dictionary=()
  [ -f "$root/fuzz/$target.dict" ] && dictionary=(-dict="$root/fuzz/$target.dict")
  echo "== $target: $seconds s"
  if ! TMPDIR="$work/$target/tmp" "$program" "$work/$target/corpus" "${dictionary[@]}" \
      -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="$work/$target/artifact-" -print_final_stats=1 \
      >"$work/$target/log" 2>&1; then
    echo "Fuzz-Ziel $target ist gescheitert:" >&2
    tail -n 60 "$work/$target/log" >&2
    show_findings "$target" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^cov:|#[0-9]+.*DONE' "$work/$target/log" | tail -n 2
done
echo "Alle Fuzz-Ziele ohne Befund."
