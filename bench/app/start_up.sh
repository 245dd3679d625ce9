#!/usr/bin/env bash
# Time from process start to the main window painted with the sample base
# listed and presented, against a bare SDL2 program that fills and presents
# a window of the same size; both on an Xvfb display of their own, run in
# turn N times (bench_time_to_present), medians. Exit is not counted.
# Usage: start_up.sh BENCH-DIR APP-DIR [N]
set -euo pipefail
bench=$1
app=$2
runs=${3:-40}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
# VORLIN_SCALE=2 measures the window at 200 % against a bare window of its size.
scale=${VORLIN_SCALE:-1}
screen=1280x1024x24
[ "$scale" = 1 ] || screen=2560x1600x24
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# The window at the normal width: 572 x 590 client, 578 x 615 with its frame.
{ read -r ours; read -r bare; } < <("$bench/common/bench_time_to_present" "$runs" -- "$bench/app/bench_app_start_up" "$app" \
  -- "$bench/win/bench_bare_first_frame" "$(awk -v s="$scale" 'BEGIN { printf "%d", 578 * s + 0.5 }')" \
  "$(awk -v s="$scale" 'BEGIN { printf "%d", 615 * s + 0.5 }')")
ratio=$(awk -v a="$ours" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
echo "start-up to the presented main window listing the sample base at scale ${scale}: ${ours} ms, bare SDL2 ${bare} ms, ratio ${ratio}"
