#!/usr/bin/env bash
# Installs the built program into a temporary prefix and runs the start-up test of the installed copy there
# (the default build must exist).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install build/default --prefix "$prefix" >/dev/null
TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ALMANEST_INSTALL_PREFIX="$prefix" \
  build/default/tests/install_smoke_test
