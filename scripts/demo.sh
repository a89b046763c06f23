#!/usr/bin/env bash
# Starts the editor on the demo drive shipped in the repository. The drive is
# copied to a scratch folder first so the shipped files stay as they are, and
# the program is placed on it (C:\KS), where it keeps KSEDITOR.INI.
set -euo pipefail
drive="${KS_DEMO_DIR:-/tmp/ks-demo}"
mkdir -p "$drive/KS"
drive="$(cd "$drive" && pwd)"
cd "$(dirname "$0")/.."
cp -rn demo/c/. "$drive"/
# A new file, not the old one written over: that may still be running.
cp --remove-destination build/kseditor "$drive/KS/KSEDITOR"
cd "$drive"
KS_DRIVES="C=$drive" exec "$drive/KS/KSEDITOR" "${@:-C:\\BAT\\HELLO.BAT}"
