#!/usr/bin/env bash
# Builds everything and runs every test; then the same tests under ASan+UBSan, each fuzz target
# for a bounded time (FUZZ_SECONDS, default 30) and a short soak.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/sanitize.sh
bash scripts/fuzz.sh
bash scripts/soak.sh 12
