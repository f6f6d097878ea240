#!/usr/bin/env bash
# Builds the program and takes the pictures of the month calendar, the date picker and the month selection
# pop-up under Xvfb (month-calendar.png, date-picker-lunar-popup.png, month-selection-popup.png in this folder).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build.sh >/dev/null
ALMANEST_SCREENSHOT_DIR="$PWD/docs/screenshots" TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" build/default/tests/ui_tests --gtest_filter='ScreenshotTest.*'
