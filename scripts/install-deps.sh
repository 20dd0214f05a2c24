#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Merkwerk need.
# Only what is missing is installed; 'apt-get update' runs at most once.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-multimedia-dev qt6-translations-l10n qt6-l10n-tools
  libqt6svg6 qt6-qpa-plugins
  libgl-dev libxkbcommon-dev libx11-dev libxcb1-dev
  libcrypto++-dev zlib1g-dev libbz2-dev libical-dev
  libbenchmark-dev
  xvfb xauth x11-apps imagemagick xdotool
  poppler-utils openssl
  clang-14 libclang-rt-14-dev strace
  fonts-dejavu-core fonts-liberation2 locales tzdata
  alsa-utils gstreamer1.0-plugins-base
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The tests run in the German locale the program is made for.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the locale de_DE.UTF-8"
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
