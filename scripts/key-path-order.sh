#!/usr/bin/env bash
# Rewrites editor/kseditor/key_path_order.txt, the list of functions that
# kseditor runs while it handles keys, busiest first. The linker lays them out
# side by side at the head of the program (see editor/CMakeLists.txt), so a key
# touches a few code pages instead of dozens; after each idle wait those pages
# and their cache lines are cold, and each costs a miss.
#
# The list comes from callgrind over the editor benchmark's keys (typing,
# Backspace, cursor-down, page-down) with the clock ticks in between. Rerun it
# after large changes to the key path; a stale list only costs speed.
# Needs valgrind. Usage: bash scripts/key-path-order.sh [build dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
ninja -C "$build" kseditor bench_editor_vs_peers >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The benchmark copies this wrapper onto its drive; the program goes beside it
# so that its settings file lands there too.
cat >"$work/wrap.sh" <<EOF
#!/bin/sh
here="\$(dirname "\$0")"
cp "$build/kseditor" "\$here/KSREAL"
exec valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*EditorShell*mainLoop*' \
  --demangle=no --compress-strings=no --compress-pos=no --callgrind-out-file="$work/cg.out" "\$here/KSREAL" "\$@"
EOF
chmod +x "$work/wrap.sh"
"$build/bench/bench_editor_vs_peers" --kseditor "$work/wrap.sh" --only kseditor --rounds 1 --starts 0 --idle 1 --quiet 200 >/dev/null

# Self cost per function of the program itself (its own code and the run
# time linked into it); the line after "calls=" is a call's inclusive cost.
# A function called fewer times than there are keys in one class runs for
# something else (the end of the run, when the benchmark stops the program,
# keeps the text in a copy); it stays out, so as not to thin the block.
out="$root/editor/kseditor/key_path_order.txt"
{
  echo "# Functions kseditor runs while handling keys, busiest first: the linker"
  echo "# puts them at the head of the program. Written by scripts/key-path-order.sh;"
  echo "# a name that no longer exists is ignored. The two ks_key_path markers"
  echo "# enclose the list (key_path_warmup.cpp)."
  echo "ks_key_path_begin"
  awk '
    /^ob=/ { own = ($0 ~ /KSREAL$/); next }
    /^fn=/ { fn = substr($0, 4); next }
    /^cfn=/ { callee = substr($0, 5); next }
    /^calls=/ { skip = 1; split(substr($0, 7), c, " "); calls[callee] += c[1]; next }
    /^[0-9+*-]/ {
      if (skip) { skip = 0; next }
      if (own && fn != "") cost[fn] += $2
      next
    }
    END { for (f in cost) if (cost[f] > 0 && (calls[f] >= 20 || f ~ /mainLoop/)) print cost[f], f }
  ' "$work/cg.out" | sort -k1,1nr -k2 | awk '$2 !~ /^ks_key_path_/ { print $2 }' |
    # Nor do the run time's formatting and time zone code, which the clock
    # runs once a second, and its unwinder, which the end runs: they are
    # large, and a local name there (read_int) stands for several sections.
    grep -v -E 'printf|scanf|^_IO_|^_itoa|^read_int$|^__tz|^tzset|offtime|^localtime|^_Unwind_|^uw_|^execute_(cfa|stack_op)|^search_object|lsda|encoded_value|_FDE|get_ttype|get_adjusted_ptr' |
    # The C library's string functions come in variants per processor, one
    # picked at the start. Valgrind's processor lacks AVX-512, so with each
    # variant seen go the AVX-512 ones that today's machines pick.
    awk -v variants="$(nm "$build/kseditor" | awk '{ print $3 }' | grep -E '^__(mem|str)[a-z]*_(evex|avx512)' | grep -v -E '_rtm$|_chk|no_vzeroupper')" '
      BEGIN { n = split(variants, v, "\n") }
      { print }
      match($0, /^__(mem|str)[a-z]*_avx/) {
        base = substr($0, 1, RLENGTH - 3)
        for (i = 1; i <= n; ++i) if (index(v[i], base) == 1 && !(v[i] in done)) { print v[i]; done[v[i]] = 1 }
      }'
  echo "ks_key_path_end"
} >"$out"
echo "$(($(wc -l <"$out") - 6)) functions written to $out"
