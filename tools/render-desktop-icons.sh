#!/usr/bin/env bash
# Renders the program's menu icon (desktop/icons/almanest.svg) into the PNG sizes the icon theme installs.
# Not part of the build; run it when the picture changes (needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../desktop/icons"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert --width "$size" --height "$size" almanest.svg --output "${size}x${size}/almanest.png"
done
