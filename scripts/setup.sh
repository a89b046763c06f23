#!/usr/bin/env bash
# Installs, from Debian's packages, what building and testing need and a fresh
# machine may lack. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config lld libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux ncurses-term)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
