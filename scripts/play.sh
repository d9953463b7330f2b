#!/usr/bin/env bash
# Builds the game if needed and plays it; arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/app/crew-escape "$@"
