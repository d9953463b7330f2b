#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quiet when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format
  libsdl2-dev libepoxy-dev libbullet-dev librecast-dev
  libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libcpp-httplib-dev libstb-dev libglm-dev
  libboost-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm-14
  xvfb xauth libgl1-mesa-dri fonts-lato fonts-dejavu-core
  # The browser build and its test (scripts/web.sh)
  emscripten node-acorn chromium dpkg-dev tcl
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# apt's own lines show the progress: this takes a minute or more on a fresh machine
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: done"
