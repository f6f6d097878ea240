#!/usr/bin/env bash
# Makes docs/screenshots/default-popup.png, the default reminder window with a Chinese reminder, under Xvfb:
# docs/screenshots/default-popup.sh [output file]
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-docs/screenshots/default-popup.png}"
cmake --build build/default --target popup-screenshot
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" build/default/bin/popup-screenshot "$out"
