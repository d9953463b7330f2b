#!/usr/bin/env bash
# Runs each libFuzzer target of build-asan/ (made by scripts/sanitize.sh) for a bounded time,
# FUZZ_SECONDS each (default 30), seeded from the game's and the tests' content. A crash fails
# the run; its input is kept in build-asan/fuzz-crashes/ and printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer_env.sh
seconds="${FUZZ_SECONDS:-30}"
cmake --build build-asan -j"$(nproc)" --target fuzz_level fuzz_script fuzz_record fuzz_remote_config \
  fuzz_services fuzz_event_queue
crashes="build-asan/fuzz-crashes"
mkdir -p "$crashes"

declare -A seeds=(
  [fuzz_level]="content tests/content fuzz/seeds/level"
  [fuzz_script]="tests/playthroughs"
  [fuzz_record]="fuzz/seeds/record"
  [fuzz_remote_config]="content/remote"
  [fuzz_services]="fuzz/seeds/services"
  [fuzz_event_queue]="fuzz/seeds/event_queue"
)
failed=0
for target in fuzz_level fuzz_script fuzz_record fuzz_remote_config fuzz_services fuzz_event_queue; do
  # New inputs go to a scratch corpus; the seed folders are only read
  corpus="build-asan/fuzz-corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  # shellcheck disable=SC2086
  if ! "build-asan/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/$target-" \
      "$corpus" ${seeds[$target]} >"build-asan/fuzz-$target.log" 2>&1; then
    tail -n 60 "build-asan/fuzz-$target.log"
    for input in "$crashes/$target-"*; do
      [ -e "$input" ] || continue
      echo "fuzz: $target failed on $input (base64 below)"
      base64 -w 100 "$input" | head -n 200
    done
    failed=1
  else
    grep -E "stat::number_of_executed_units|Done" "build-asan/fuzz-$target.log" | tail -n 2
  fi
done
exit "$failed"
