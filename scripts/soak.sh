#!/usr/bin/env bash
# Soak test: one sanitized game process plays level after level headless (win with x3, lose,
# retry, skip, pause and resume, from the kept playthrough scripts) and the peak resident memory
# is reported after the first round of six levels and at the end. Fails when it grew by more
# than 5 MB, or on any sanitizer report.
#   bash scripts/soak.sh [LEVELS]    LEVELS to play, default 500 (rounded up to rounds of six)
# Uses build-asan/ (scripts/sanitize.sh builds it); SOAK_BUILD=build uses the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer_env.sh
# A small quarantine: freed blocks held back by ASan would otherwise show as growth
export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=4:malloc_context_size=5"
levels="${1:-500}"
build="${SOAK_BUILD:-build-asan}"
game="$build/app/crew-escape"
[ -x "$game" ] || { echo "soak: $game is missing; run scripts/sanitize.sh first" >&2; exit 1; }
rounds=$(( (levels + 5) / 6 ))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One round wins levels 1-3, 5 and 6 and loses level 4 twice before skipping it
for ((round = 0; round < rounds; ++round)); do
  for part in Level1 Level2 Level3 LoseRetrySkip Level5 Level6; do
    grep -v '^quit$' "tests/playthroughs/$part.script"
    printf 'pause\nresume\n'
  done
done >"$work/soak.script"
echo "quit" >>"$work/soak.script"

"$game" --headless --log-level error --data-dir "$work/data" --events "$work/events.jsonl" \
  --script "$work/soak.script" &
pid=$!
peak() { awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
played() {
  local count
  count="$(grep -c '"event":"level_loaded"' "$work/events.jsonl" 2>/dev/null)" || true
  echo "${count:-0}"
}
start_kb="" end_kb=""
while kill -0 "$pid" 2>/dev/null; do
  now="$(peak)"
  [ -n "$now" ] && end_kb="$now"
  if [ -z "$start_kb" ] && [ "$(played)" -gt 6 ]; then start_kb="$now"; fi
  sleep 0.2
done
status=0
wait "$pid" || status=$?
count() { grep -c "$1" "$work/events.jsonl" || true; }
echo "soak: $(played) levels loaded, $(count '"spaceship_takeoff"') won," \
  "$(count '"panel_shown","panel":"Lose"') lost, $(count '"app_pause","paused":true') pauses"
echo "soak: peak RSS ${start_kb:-?} kB after the first six levels, ${end_kb:-?} kB at the end"
[ "$status" -eq 0 ] || { echo "soak: the game exited with $status" >&2; exit 1; }
[ -n "$start_kb" ] && [ -n "$end_kb" ] || { echo "soak: too short to measure" >&2; exit 1; }
growth=$(( end_kb - start_kb ))
echo "soak: growth ${growth} kB"
[ "$growth" -lt 5120 ] || { echo "soak: peak RSS grew by more than 5 MB" >&2; exit 1; }
