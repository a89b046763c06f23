#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests, whole
# program runs on the virtual machine, and end-to-end runs in tmux.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
ctest --output-on-failure -j2 --timeout 600
