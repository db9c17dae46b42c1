#!/usr/bin/env bash
# Installs every Debian package Terravex needs, but only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgdal-dev gdal-bin libproj-dev proj-bin zlib1g-dev
  fonts-dejavu-core fonts-atarismall
  xvfb xauth xdotool imagemagick xclip gdb
  libx11-dev libxext-dev libxdamage-dev libxtst-dev sqlite3
  dpkg-dev file desktop-file-utils appstream man-db lintian x11-utils jq
  cups printer-driver-cups-pdf poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
