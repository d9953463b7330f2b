#!/usr/bin/env bash
# Frame rate of the game in a 540x960 window under Mesa's software rasteriser, for one or more
# builds side by side in one run (interleaved rounds, so that machine load hits them alike).
#
#   bench/render_compare.sh [-r ROUNDS] BUILD_DIR [BUILD_DIR...]
#
# Each round plays level 4 and the 100-crewmate, 20-imposter level (bench/levels/Heavy100x20.json)
# for a short and a long time; frames drawn per second are the difference of the two runs'
# drawn frames over the difference of their wall times, so the boot drops out. Needs Xvfb.
set -euo pipefail
rounds=3
if [ "${1:-}" = -r ]; then rounds=$2; shift 2; fi
[ $# -ge 1 ] || { sed -n '2,9p' "$0"; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
fifo=$work/display
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 540x960x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display" LP_NUM_THREADS=${LP_NUM_THREADS:-4} LIBGL_ALWAYS_SOFTWARE=1

for seconds in 2 10; do
  printf 'tap MainPanel/Play\nwait %s\nquit\n' "$seconds" >"$work/play$seconds.script"
done

# Prints "drawn wall" of one run, and keeps its stats in $work/last.txt
run() {
  local build=$1 level=$2 seconds=$3
  local args=(--level 4)
  [ "$level" = heavy ] && args=(--level-file "$here/levels/Heavy100x20.json")
  rm -rf "$work/data"
  "$build/app/crew-escape" "${args[@]}" --data-dir "$work/data" --no-analytics \
    --remote-config "" --script "$work/play$seconds.script" --stats --log-level error \
    >"$work/last.txt" 2>&1
  awk '/^drawn:/{d=$2} /^wall:/{w=$2} END{print d, w}' "$work/last.txt"
}

declare -A fps
for ((round = 1; round <= rounds; ++round)); do
  for level in level4 heavy; do
    for build in "$@"; do
      read -r d1 w1 < <(run "$build" "$level" 2)
      read -r d2 w2 < <(run "$build" "$level" 10)
      f=$(awk -v a="$d1" -v b="$d2" -v x="$w1" -v y="$w2" 'BEGIN{printf "%.1f", (b-a)/(y-x)}')
      fps[$build,$level]+="$f "
      echo "round $round  $level  $build: $f fps"
      grep -E '^(draw calls|state changes|triangles|render ms)' "$work/last.txt" | sed 's/^/    /' || true
    done
  done
done
echo
for level in level4 heavy; do
  for build in "$@"; do
    median=$(tr ' ' '\n' <<<"${fps[$build,$level]}" | grep . | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
    echo "$level  $build: median $median fps (rounds: ${fps[$build,$level]})"
  done
done
