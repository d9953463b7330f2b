#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Sources compile in batches of eight (unity build): it nearly halves a clean build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCREW_ESCAPE_WERROR=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null
cmake --build build -j"$(nproc)"
