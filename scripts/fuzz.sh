#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each on its corpus in fuzz/corpus/<name>.
# Usage: scripts/fuzz.sh [seconds per target, default 20] [target ...]
# New inputs that libFuzzer finds go to a scratch folder, so the corpus in the source tree stays as it is; a
# crash, hang or sanitizer report stops the script with the failing input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
(($#)) && shift
targets=(text_codec export_line settings_file day_line quillmoss_file diary_page weather_page rtf_reader script)
(($#)) && targets=("$@")

build=build/fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=clang++ cmake -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALMANEST_BUILD_FUZZERS=ON \
    -DALMANEST_BUILD_TESTS=OFF -DALMANEST_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

export TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
findings="$build/findings"
mkdir -p "$findings"
for target in "${targets[@]}"; do
  corpus="fuzz/corpus/$target"
  scratch=$(mktemp -d)
  extra=()
  [ -f "fuzz/$target.dict" ] && extra+=("-dict=fuzz/$target.dict")
  echo "== ${target}_fuzzer: ${seconds} s on $corpus"
  if ! "$build/fuzz/${target}_fuzzer" "$scratch" "$corpus" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/${target}-" "${extra[@]}" \
      2>"$build/${target}.log"; then
    tail -n 60 "$build/${target}.log"
    rm -rf "$scratch"
    echo "${target}_fuzzer failed; the input is in $findings/" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/${target}.log" | tail -n 2
  rm -rf "$scratch"
done
