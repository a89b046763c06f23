#!/usr/bin/env bash
# Builds and runs the benchmarks (build/bench/bench_*), or only those whose
# names contain one of the given words: bash scripts/bench.sh [terminal ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
# The editor benchmark runs vim and nano beside kseditor.
missing=()
for p in vim nano; do command -v "$p" >/dev/null || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing for the editor benchmark: ${missing[*]}"
  apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -q)
  { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } >/dev/null ||
    echo "could not install ${missing[*]}; the editor benchmark skips them" >&2
fi
status=0
for prog in build/bench/bench_*; do
  [ -x "$prog" ] || continue
  name="$(basename "$prog")"
  if [ $# -gt 0 ]; then
    wanted=0
    for w in "$@"; do [[ "$name" == *"$w"* ]] && wanted=1; done
    [ "$wanted" = 1 ] || continue
  fi
  echo "== $name"
  "$prog" || status=1
  echo
done
exit $status
