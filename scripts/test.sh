#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and the start-up test of an installed copy, then
# runs each fuzz target for 20 seconds and the gesture monkey under the sanitizers for a minute with a fixed
# seed and a minute with a random one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
export TZ=Asia/Shanghai LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
ctest --preset default
scripts/install-test.sh
scripts/fuzz.sh 20
scripts/monkey.sh 60 20261218
scripts/monkey.sh 60 random
