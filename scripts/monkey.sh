#!/usr/bin/env bash
# Runs the gesture monkey on the assembled program built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan): random clicks, double clicks, keys, shortcuts, menus and typing for SECONDS (default 60) from
# SEED (default: a random one). A crash, a sanitizer report, an uncaught exception or an event loop that does
# not answer for 5 s ends it with the seed and the last 50 gestures, so that the run can be replayed.
# Further arguments go to the monkey: --pages=calendar,today keeps it on those pages, --interval=MS sets the
# pause between gestures. MONKEY_X11=1 runs it under Xvfb with openbox instead of Qt's offscreen platform.
# Usage: scripts/monkey.sh [SECONDS] [SEED] [monkey options ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
seed="${2:-random}"
shift $(($# < 2 ? $# : 2))

cmake --preset asan >/dev/null
cmake --build --preset asan --target gesture_monkey

# The program writes its settings, autostart entry and caches under the home folder: a scratch one.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8 ALMANEST_TEST_DATA="$PWD/tests/data"
# Leaks at exit are not the monkey's business (Qt's and fontconfig's caches); every other report ends the run.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
monkey=(build/asan/tests/gesture_monkey "--seconds=$seconds" "--seed=$seed" "$@")
if [ "${MONKEY_X11:-0}" = 1 ]; then
  xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; exec "$@"' monkey "${monkey[@]}"
else
  QT_QPA_PLATFORM=offscreen "${monkey[@]}"
fi
