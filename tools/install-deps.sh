#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Yoz need, when
# any is missing. Runs as root (or through sudo when available).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git python3
  libgtest-dev googletest libbenchmark-dev libpng-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix g++-aarch64-linux-gnu
  libsdl2-dev make openjdk-17-jdk-headless
  wine wine64 xvfb xdotool imagemagick xclip
  fuse3 python3-fusepy
  xfonts-unifont attr acl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# The JDK's packages link their manual pages into place; slim images lack
# the folder.
$sudo mkdir -p /usr/share/man/man1
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
