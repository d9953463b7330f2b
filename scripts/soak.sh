#!/usr/bin/env bash
# Soak test: one sanitized game process plays level after level headless (win with x3, lose,
# retry, skip, pause and resume, from the kept playthrough scripts) and the peak resident memory
# is reported after the first round of every level and at the end. Fails when it grew by more
# than 5 MB, or on any sanitizer report.
#   bash scripts/soak.sh [LEVELS]    LEVELS to play, default 500 (rounded up to whole rounds of the shipped levels)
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
parts=(Level1 Level2 Level3 LoseRetrySkip Level5 Level6 Level7 Level8 Level9 Level10 Level11)
rounds=$(( (levels + ${#parts[@]} - 1) / ${#parts[@]} ))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One round plays every shipped level once in order: it wins them all but level 4, which it loses
# twice before skipping it, and then the game starts again at level 1
for ((round = 0; round < rounds; ++round)); do
  for part in "${parts[@]}"; do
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
# Level 4 loads three times in a round (two losses and the retry before the skip)
first_round_loads=$(( ${#parts[@]} + 2 ))
start_kb="" end_kb=""
while kill -0 "$pid" 2>/dev/null; do
  now="$(peak)"
  [ -n "$now" ] && end_kb="$now"
  # Once every level's content has been loaded a first time
  if [ -z "$start_kb" ] && [ "$(played)" -gt "$first_round_loads" ]; then start_kb="$now"; fi
  sleep 0.2
done
status=0
wait "$pid" || status=$?
count() { grep -c "$1" "$work/events.jsonl" || true; }
echo "soak: $(played) levels loaded, $(count '"spaceship_takeoff"') won," \
  "$(count '"panel_shown","panel":"Lose"') lost, $(count '"app_pause","paused":true') pauses"
echo "soak: peak RSS ${start_kb:-?} kB after the first round, ${end_kb:-?} kB at the end"
[ "$status" -eq 0 ] || { echo "soak: the game exited with $status" >&2; exit 1; }
[ -n "$start_kb" ] && [ -n "$end_kb" ] || { echo "soak: too short to measure" >&2; exit 1; }
growth=$(( end_kb - start_kb ))
echo "soak: growth ${growth} kB"
[ "$growth" -lt 5120 ] || { echo "soak: peak RSS grew by more than 5 MB" >&2; exit 1; }
