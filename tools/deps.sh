#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test, when missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libsdl2-dev zlib1g-dev unifont hershey-fonts-data console-setup-linux
          tmux xvfb xauth xdotool x11-utils imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
