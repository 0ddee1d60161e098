#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Skips apt-get when everything is already there; works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev
  libpoco-dev
  freeglut3-dev libglew-dev libglu1-mesa-dev libgl-dev libx11-dev libxi-dev
  libfreetype-dev
  libopenal-dev libopenal1 libvorbis-dev
  libgl1-mesa-dri xvfb xauth x11-utils x11-xkb-utils xdotool imagemagick openbox faketime
  sox libsox-fmt-all vorbis-tools
  fonts-dejavu-core
  fonts-cabinsketch fonts-dustin fonts-dkg-handwriting fonts-bwht
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run=()
else
  run=(sudo)
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
