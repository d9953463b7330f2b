#!/usr/bin/env bash
# Builds the game if needed and plays it; arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."

headless=false
for argument in "$@"; do
  if [ "$argument" = --headless ]; then headless=true; fi
done
if ! $headless && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'EOF'
play: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game has no
window to open. To play:
  - on a machine with a desktop, run this from a terminal of that desktop;
  - without one, in a virtual display (the xvfb package, which scripts/install-deps.sh installs):
      Xvfb :99 -screen 0 540x960x24 & DISPLAY=:99 bash scripts/play.sh
  - or without a window, driven by a script (see README):
      bash scripts/play.sh --headless --script tests/playthroughs/Level1.script --events events.jsonl
EOF
  exit 1
fi

bash scripts/build.sh
exec ./build/app/crew-escape "$@"
