#!/usr/bin/env bash
# Makes the Debian package of a built folder and runs lintian on it: any error or warning fails.
#   tests/install/check-lintian.sh BUILD_FOLDER
set -euo pipefail
root="$(dirname "$0")/../.."
deb=$("$root"/scripts/package.sh "$1")
# --no-tag-display-limit: every finding is printed, not only the first few of a kind.
lintian --fail-on error,warning --no-tag-display-limit "$deb"
