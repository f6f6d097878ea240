#!/usr/bin/env bash
# Makes the screenshots in docs/screenshots/ under Xvfb: builds the UI tests and runs their ScreenshotTest
# cases, which write the pictures into the folder given (docs/screenshots by default).
# Usage: scripts/screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/screenshots}")"
mkdir -p "$out"
cmake --build build/default --target ui_tests
ALMANEST_SCREENSHOT_DIR="$out" TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" build/default/tests/ui_tests --gtest_filter='*ScreenshotTest.*'
