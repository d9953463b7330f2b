#!/usr/bin/env bash
# Builds the game, its tests and the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, and runs every test there (the kept playthroughs
# included). Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer_env.sh
# File by file: the fuzz targets' coverage allow list names source files, which a unity batch
# would hide
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCREW_ESCAPE_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCREW_ESCAPE_BENCH=OFF -DCREW_ESCAPE_FUZZ=ON \
  -DCMAKE_UNITY_BUILD=OFF \
  -DCMAKE_CXX_FLAGS="$SANITIZER_FLAGS" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^(Window|Desktop|GlRenderer)'
# The windowed tests, the GL renderer's and the desktop ones that run the game in a window load
# Mesa's GL driver, which keeps allocations and is unloaded before the leak check can name it
# (its frames show as "<unknown module>", which no suppression matches): they run with every
# check but the leak check
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -R '^(Window|Desktop|GlRenderer)'
