#!/usr/bin/env bash
# Makes the Debian package of a built folder and checks that it holds the program, its sound output module, its
# shared files, the desktop entry, the icons, the metainfo, the manual page, the copyright and the changelog,
# and that it names its run-time packages (the module's Qt Multimedia among them), and that `man almanest`
# shows the installed page. Prints its dependencies.
#   tests/install/check-debian-package.sh BUILD_FOLDER VERSION (the package's version, with its revision)
set -euo pipefail
root="$(dirname "$0")/../.."
deb=$("$root"/scripts/package.sh "$1")
[[ $(basename "$deb") == "almanest_$2_amd64.deb" ]] || { echo "unexpected package name: $deb"; exit 1; }
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
missing=0
for path in \
  ./usr/bin/almanest \
  ./usr/lib/almanest/modules/almanest-audio.so \
  ./usr/share/almanest/db.dat \
  ./usr/share/almanest/Holidays.dat \
  ./usr/share/almanest/Res/ \
  ./usr/share/almanest/Sounds/ \
  ./usr/share/almanest/NumberClock/ \
  ./usr/share/almanest/Plugins/ \
  ./usr/share/applications/example.almanest.Almanest.desktop \
  ./usr/share/metainfo/example.almanest.Almanest.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/almanest.svg \
  ./usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/almanest.png \
  ./usr/share/man/man1/almanest.1.gz \
  ./usr/share/doc/almanest/copyright \
  ./usr/share/doc/almanest/changelog.Debian.gz; do
  if ! grep -qxF "$path" <<<"$contents"; then
    echo "missing from the package: $path"
    missing=1
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in fonts-noto-cjk timgm6mb-soundfont qt6-translations-l10n libqt6widgets6 libqt6multimedia6 libcurl4 \
  libmpg123-0 libfluidsynth3; do
  if ! grep -q "\b$package\b" <<<"$depends"; then
    echo "not among the dependencies: $package"
    missing=1
  fi
done
# Help and links open in the desktop's browser through xdg-open.
if ! grep -q "\bxdg-utils\b" <<<"$(dpkg-deb -f "$deb" Recommends)"; then
  echo "not recommended: xdg-utils"
  missing=1
fi
# `man almanest` finds the manual page where the package installs it.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
if ! MANPATH="$unpacked/usr/share/man" MANWIDTH=80 man almanest 2>&1 | grep -q "reminder book and calendar"; then
  echo "man almanest shows no manual page"
  missing=1
fi
exit $missing
