#!/usr/bin/env bash
# Starts the editor on the demo drive shipped in the repository. The drive is
# copied to a scratch folder first so the shipped files stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
drive="${KS_DEMO_DIR:-/tmp/ks-demo}"
mkdir -p "$drive"
cp -rn demo/c/. "$drive"/
cd "$drive"
KS_DRIVES="C=$drive" exec "$OLDPWD/build/kseditor" "${@:-C:\\BAT\\HELLO.BAT}"
