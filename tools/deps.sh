#!/usr/bin/env bash
# Installs the Debian packages the game needs, when missing:
#   bash tools/deps.sh        what building and playing need
#   bash tools/deps.sh test   that, and what the tests and the package checks need
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libncurses-dev libsdl2-dev zlib1g-dev
          hershey-fonts-data console-setup-linux ncurses-term)
if [ "${1:-}" = "test" ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xauth xdotool x11-utils imagemagick
             dpkg-dev man-db desktop-file-utils)
  # appstreamcli checks the AppStream file where the release has it.
  if apt-cache show appstream >/dev/null 2>&1; then packages+=(appstream); fi
fi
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
