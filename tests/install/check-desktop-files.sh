#!/usr/bin/env bash
# Installs a built folder into a temporary prefix and validates the installed desktop entry and AppStream
# metainfo the way the desktops and software centres read them.
#   tests/install/check-desktop-files.sh BUILD_FOLDER
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix"/share/applications/example.almanest.Almanest.desktop
appstreamcli validate --no-net "$prefix"/share/metainfo/example.almanest.Almanest.metainfo.xml
