#!/usr/bin/env bash
# Time from process start to the main window painted with the sample base
# listed, against a bare SDL2 program that fills and presents a window of the
# same size; each run N times on an Xvfb display.
# Usage: start_up.sh BENCH-DIR APP-DIR [N]
set -euo pipefail
bench=$1
app=$2
runs=${3:-30}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
measure() { # command... -> mean milliseconds over the runs
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  awk -v s="$start" -v e="$end" -v n="$runs" 'BEGIN { printf "%.2f", (e - s) / 1e6 / n }'
}
# The window at the normal width: 572 x 590 client, 578 x 615 with its frame.
ours=$(measure "$bench/app/bench_app_start_up" "$app")
bare=$(measure "$bench/win/bench_bare_first_frame" 578 615)
ratio=$(awk -v a="$ours" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
echo "start-up to the main window listing the sample base: ${ours} ms, bare SDL2 ${bare} ms, ratio ${ratio}"
