#!/usr/bin/env bash
# Installs the Debian 12 packages the station needs to build, run and test.
# Only missing packages are installed, so a second run takes a second.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-pdf-dev libjpeg-dev libxcb1-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good pulseaudio
  xvfb xauth openbox imagemagick poppler-utils fonts-dejavu-core socat
  python3-dbfread python3-dbf libshp-dev pxlib-dev clang-format
  adwaita-icon-theme libqt6svg6
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
