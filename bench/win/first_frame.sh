#!/usr/bin/env bash
# Time from process start to the first presented window: the window system
# against a bare SDL2 program, each run N times on an Xvfb display (or the
# current DISPLAY when VORLIN_BENCH_DISPLAY=current). Usage: first_frame.sh DIR [N]
set -euo pipefail
dir=$1
runs=${2:-30}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
xvfb=0
if [ "${VORLIN_BENCH_DISPLAY:-}" != current ]; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
measure() { # program -> mean milliseconds over the runs
  "$1" >/dev/null 2>&1 # warm the file cache
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$1" >/dev/null 2>&1; done
  end=$(date +%s%N)
  awk -v s="$start" -v e="$end" -v n="$runs" 'BEGIN { printf "%.2f", (e - s) / 1e6 / n }'
}
ours=$(measure "$dir/bench_first_frame")
bare=$(measure "$dir/bench_bare_first_frame")
ratio=$(awk -v a="$ours" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
echo "first presented window: window system ${ours} ms, bare SDL2 ${bare} ms, ratio ${ratio}"
