#!/usr/bin/env bash
# Installs the Debian packages the game needs, when missing:
#   bash tools/deps.sh        what building and playing need
#   bash tools/deps.sh web    what the web page's build and its server need
#   bash tools/deps.sh test   that, and what the tests and the package checks need
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libncurses-dev libsdl2-dev zlib1g-dev
          hershey-fonts-data console-setup-linux ncurses-term)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
appstream=no
if [ "${1:-}" = "web" ]; then
  # emscripten's own scripts run on python3; node serves the page.
  packages=(emscripten nodejs python3 cmake ninja-build console-setup-linux hershey-fonts-data zlib1g-dev build-essential)
fi
if [ "${1:-}" = "test" ]; then
  # python3 and procps (pgrep, ps): the documents' check and the terminal checks;
  # clang-format: the layout check.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xauth xdotool x11-utils imagemagick
             dpkg-dev man-db desktop-file-utils python3 procps clang-format)
  # The web page: its build, node for its tests and the browser they drive.
  packages+=(emscripten nodejs chromium)
  # appstreamcli checks the AppStream file where the release has it; a
  # fresh machine knows no packages before its first update.
  if ! installed appstream; then
    if apt-cache show appstream >/dev/null 2>&1; then packages+=(appstream)
    elif ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then appstream=maybe; fi
  fi
fi
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$appstream" = maybe ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  if [ "$appstream" = maybe ] && apt-cache show appstream >/dev/null 2>&1; then missing+=(appstream); fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
  fi
fi
