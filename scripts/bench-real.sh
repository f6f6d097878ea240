#!/bin/sh
# Measures the built program on a real X server (Xvfb, no window manager) with N reminders:
#   scripts/bench-real.sh N [runs] [start-up]
# Start-up to the main window, event-loop stalls after start-up and across a midnight, memory, processor
# time, pop-ups and exit, each beside the limit measured in the same run. Needs xvfb and faketime; builds
# the program and the benchmark in build/default first. Not part of CI: a run at 10,000 reminders takes
# several minutes, at 100,000 much longer. With "start-up" only exec -> main window mapped is measured.
set -eu
cd "$(dirname "$0")/.."
count=${1:?usage: scripts/bench-real.sh N [runs] [start-up]}
runs=${2:-3}
mode=${3:-all}
for package in xvfb faketime; do
  dpkg -s "$package" >/dev/null 2>&1 || sudo apt-get install -y --no-install-recommends "$package"
done
cmake --preset default >/dev/null
cmake --build --preset default -j 3 --target almanest RealBinaryBench BareQtWindow
build=build/default
# The benchmark and the program live in the time zone the tests use.
export TZ=Asia/Shanghai
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build/bench/RealBinaryBench" "$count" "$build/bin/almanest" "$build/bench/BareQtWindow" "$runs" "$mode"
