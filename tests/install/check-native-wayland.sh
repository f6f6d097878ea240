#!/usr/bin/env bash
# Starts the program's main window on native Wayland, in a head-less weston of its own, and checks that Qt
# logs no warning there (the test of the main window does the check).
#   tests/install/check-native-wayland.sh BUILD_FOLDER TEST_DATA_FOLDER
set -euo pipefail
build=$1
runtime="$(mktemp -d)"
chmod 700 "$runtime"
socket=almanest-test
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [[ -S "$runtime/$socket" ]] && break
  sleep 0.1
done
if [[ ! -S "$runtime/$socket" ]]; then
  echo "weston did not start:"
  cat "$runtime/weston.log"
  exit 1
fi
cd "$build/tests"
export TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland ALMANEST_TEST_DATA="$2" \
  ./ui_tests --gtest_filter=MainWindowDesktopTest.StartingWhereNoTrayCanAppearLogsNoQtWarning
