#!/usr/bin/env bash
# Makes the screenshots in docs/screenshots/ under Xvfb: builds the screenshot maker and runs it, which writes
# the pictures into the folder given (docs/screenshots by default).
# Usage: scripts/screenshots.sh [output folder] [--gtest_filter=PATTERN]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/screenshots}")"
shift || true
cmake --build build/default --target make_screenshots
TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" build/default/tools/make_screenshots "$out" "$@"
