#!/usr/bin/env bash
# Builds everything and runs every test; then the same tests under ASan+UBSan, each fuzz target
# for a bounded time (FUZZ_SECONDS, default 30) and a short soak. Each step prints the time it
# took; a failed step is named at once, the later steps still run, and the run fails at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

failed=()
step() {
  local name=$1 status=0 started=$SECONDS
  shift
  echo "test: $name"
  "$@" || status=$?
  echo "test: $name took $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
  if [ $status -ne 0 ]; then
    echo "test: FAILED: $name (exit $status)" >&2
    failed+=("$name")
  fi
}

step "build" bash scripts/build.sh
if [ ${#failed[@]} -gt 0 ]; then exit 1; fi
step "ctest" ctest --test-dir build --output-on-failure -j"$(nproc)"
step "sanitized build and tests" bash scripts/sanitize.sh
step "fuzz" bash scripts/fuzz.sh
step "soak" bash scripts/soak.sh 12
if [ ${#failed[@]} -gt 0 ]; then
  echo "test: failed steps: ${failed[*]}" >&2
  exit 1
fi
echo "test: every step passed"
