#!/usr/bin/env bash
# Installs every Debian package the program needs to build, test and run.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3
  clang libclang-rt-14-dev
  libfmt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev
  libsqlcipher-dev sqlcipher
  libcrypto++-dev
  libcurl4-openssl-dev libssl-dev
  libpugixml-dev
  libzip-dev
  libmpg123-dev
  libfluidsynth-dev timgm6mb-soundfont
  libxcb1-dev libx11-dev libx11-xcb-dev
  fonts-noto-cjk qt6-translations-l10n
  desktop-file-utils appstream dpkg-dev file lintian man-db
  weston qt6-wayland
  xvfb xauth
  locales
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests run with a UTF-8 locale; make sure one exists.
if ! locale -a 2>/dev/null | grep -qiE '^(C\.utf-?8|en_US\.utf-?8)$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "en_US.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
