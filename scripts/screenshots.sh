#!/usr/bin/env bash
# Makes the screenshots in docs/screenshots/ under Xvfb: scripts/screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
cmake --build build/default --target ui-screenshots
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" build/default/bin/ui-screenshots "$out"
