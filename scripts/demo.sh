#!/usr/bin/env bash
# Starts the editor on the demo drive shipped in the repository. The drive is
# copied to a scratch folder first so the shipped files stay as they are, and
# the program is placed on it (C:\KS), where it keeps KSEDITOR.INI.
set -euo pipefail
cd "$(dirname "$0")/.."
drive="${KS_DEMO_DIR:-/tmp/ks-demo}"
mkdir -p "$drive/KS"
cp -rn demo/c/. "$drive"/
cp build/kseditor "$drive/KS/KSEDITOR"
cd "$drive"
KS_DRIVES="C=$drive" exec "$drive/KS/KSEDITOR" "${@:-C:\\BAT\\HELLO.BAT}"
