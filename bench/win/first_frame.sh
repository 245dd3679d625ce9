#!/usr/bin/env bash
# Time from process start to the first presented window: the window system
# against a bare SDL2 program, run in turn N times on an Xvfb display (or the
# current DISPLAY when VORLIN_BENCH_DISPLAY=current), medians; exit is not
# counted. Usage: first_frame.sh BENCH-DIR [N]
set -euo pipefail
bench=$1
runs=${2:-40}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
xvfb=0
if [ "${VORLIN_BENCH_DISPLAY:-}" != current ]; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
{ read -r ours; read -r bare; } < <("$bench/common/bench_time_to_present" "$runs" -- "$bench/win/bench_first_frame" \
  -- "$bench/win/bench_bare_first_frame")
ratio=$(awk -v a="$ours" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
echo "first presented window: window system ${ours} ms, bare SDL2 ${bare} ms, ratio ${ratio}"
