#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Selvira needs.
# Idempotent: packages already present are left as they are.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libxmp-dev
  libcurl4-openssl-dev libfontconfig-dev libpng-dev
  libcairo2-dev libpango1.0-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xdotool imagemagick x11-utils xauth libx11-dev
  openmpt123 sox
  # the window tests inject file-system faults into the real game
  strace
  clang
  # installing: validators for the desktop entry and metainfo, the .deb tools
  desktop-file-utils appstream dpkg-dev file
  # the score server (server/): its libraries, PostgreSQL and chromium for its tests, wrk for bench/
  libboost-dev libsqlite3-dev libpqxx-dev sqlite3 bc curl
  postgresql chromium wrk
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
