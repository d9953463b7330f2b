#!/usr/bin/env bash
# The browser build: WebAssembly + WebGL2 with Debian's emscripten, into build-web/.
#   bash scripts/web.sh          installs what is missing, builds the libraries once, builds the game
#   bash scripts/web.sh serve    the same, then serves the page on http://localhost:8080 (PORT=...)
#   bash scripts/web.sh test     the same, then plays level 1 in headless Chromium (ctest runs it;
#                                skipped, exit 77, where emscripten or Chromium is missing)
#   bash scripts/web.sh test touch    plays levels 1 and 7 with real touches and the mouse
#   bash scripts/web.sh test offline  plays offline after a first visit, then updates the build
#   bash scripts/web.sh deps     only the libraries (cached in build-web/deps)
# The compiled libraries come from Debian's source packages, built for the web once; emscripten's
# own ports would download.
set -eEuo pipefail
trap 'echo "web: failed (exit $?) at scripts/web.sh:$LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
root=$(pwd)
out=${WEB_BUILD_DIR:-$root/build-web}
deps=$out/deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}
# Debian's emcc runs its JavaScript optimiser with node, which finds Debian's acorn only here
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Without assertions, and -O2 rather than CMake's -O3: the build's time counts in CI (-O3 made
# the crowd's frame no faster, docs/web.md)
release_flags="-O2 -DNDEBUG"
# The C++ libraries throw and unwind as the game does: WebAssembly's own exceptions
cxx_flags=-fwasm-exceptions

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

install_missing() {
  # brotli compresses the page's files once for the servers; qrencode draws `serve`'s address
  local packages=(emscripten chromium node-acorn dpkg-dev xz-utils tcl python3 fonts-lato brotli
    qrencode nlohmann-json3-dev libglm-dev libcli11-dev libfmt-dev libboost-dev libstb-dev)
  local missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  local fresh_lists=0 entry
  # The sources of the same mirror and suites that the binary packages come from
  entry=$(bash scripts/debian_sources.sh)
  if [ -n "$entry" ]; then
    echo "web: adding the Debian sources of $(sed -n 's/^URIs: //p' <<<"$entry")"
    as_root tee /etc/apt/sources.list.d/crew-escape-sources.sources <<<"$entry" >/dev/null
    fresh_lists=1
  fi
  if [ ${#missing[@]} -gt 0 ] || [ $fresh_lists -eq 1 ]; then
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    as_root apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# Unpacks Debian's source of `package` once into deps/src/<package>; prints the folder, or
# nothing when the mirror does not serve it
fetch_source() {
  local package=$1 folder=$deps/src/$1
  if [ ! -f "$folder/.fetched" ]; then
    rm -rf "$folder" "$deps/src/.get-$package"
    mkdir -p "$deps/src/.get-$package"
    if ! (cd "$deps/src/.get-$package" && apt-get source --download-only "$package" >&2 &&
      dpkg-source --no-check -x ./*.dsc unpacked >&2); then
      rm -rf "$deps/src/.get-$package"
      return 0
    fi
    mv "$deps/src/.get-$package/unpacked" "$folder"
    rm -rf "$deps/src/.get-$package"
    touch "$folder/.fetched"
  fi
  echo "$folder"
}

# Configures and installs a CMake project of the sources into the prefix
cmake_dep() {
  local name=$1 source=$2
  shift 2
  emcmake cmake -S "$source" -B "$deps/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS_RELEASE="$release_flags" \
    -DCMAKE_CXX_FLAGS_RELEASE="$release_flags" -DCMAKE_CXX_FLAGS="$cxx_flags" \
    -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$deps/build/$name" -j"$jobs" >/dev/null
  cmake --install "$deps/build/$name" >/dev/null
}

build_sdl2() {
  [ -f "$prefix/lib/libSDL2.a" ] && return
  local source
  source=$(fetch_source libsdl2)
  [ -n "$source" ] || { echo "web: Debian's source of libsdl2 cannot be fetched" >&2; exit 1; }
  echo "web: building SDL2"
  # SDL ships its emscripten configuration (SDL_config_emscripten.h): its own CMake would spend
  # minutes probing the compiler, so the emscripten backends are listed here, as emscripten's
  # SDL2 port lists them
  local folders=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten loadso/dlopen locale
    locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2
    render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video
    video/emscripten video/yuv2rgb)
  mkdir -p "$deps/sdl2-project"
  {
    echo "cmake_minimum_required(VERSION 3.16)"
    echo "project(SDL2ForWeb C)"
    echo "set(sources)"
    for folder in "${folders[@]}"; do
      echo "file(GLOB found \"$source/src/$folder/*.c\")"
      echo "list(APPEND sources \${found})"
    done
    echo "add_library(SDL2 STATIC \${sources})"
    echo "target_include_directories(SDL2 PRIVATE \"$source/include\")"
    echo "install(TARGETS SDL2 ARCHIVE DESTINATION lib)"
    echo "install(DIRECTORY \"$source/include/\" DESTINATION include/SDL2 FILES_MATCHING PATTERN \"*.h\")"
  } >"$deps/sdl2-project/CMakeLists.txt"
  cmake_dep sdl2 "$deps/sdl2-project"
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return
  local source
  source=$(fetch_source bullet)
  [ -n "$source" ] || { echo "web: Debian's source of bullet cannot be fetched" >&2; exit 1; }
  echo "web: building Bullet (collision, dynamics, linear math)"
  # Only the three libraries rigid bodies need; the rest of the tree is demos and extras
  cat >"$deps/bullet-lists.cmake" <<EOF
cmake_minimum_required(VERSION 3.16)
project(BulletForWeb CXX)
set(BULLET_VERSION 3.24)
include_directories(\${CMAKE_CURRENT_SOURCE_DIR})
foreach(lib LinearMath BulletCollision BulletDynamics)
  file(GLOB_RECURSE sources "$source/src/\${lib}/*.cpp")
  add_library(\${lib} STATIC \${sources})
  target_include_directories(\${lib} PUBLIC "$source/src")
  install(TARGETS \${lib} ARCHIVE DESTINATION lib)
endforeach()
install(DIRECTORY "$source/src/" DESTINATION include/bullet FILES_MATCHING PATTERN "*.h")
EOF
  mkdir -p "$deps/bullet-project"
  cp "$deps/bullet-lists.cmake" "$deps/bullet-project/CMakeLists.txt"
  cmake_dep bullet "$deps/bullet-project"
}

build_recast() {
  [ -f "$prefix/lib/libDetour.a" ] && return
  local source=""
  # Asked once: remove the mark to ask the mirror again
  local unavailable=$deps/src/recastnavigation.unavailable
  [ -f "$unavailable" ] || source=$(fetch_source recastnavigation)
  if [ -z "$source" ]; then
    touch "$unavailable"
    echo "web: Debian's mirror does not give recastnavigation's source; the page is built" \
      "without navigation meshes (docs/web.md)"
    return
  fi
  echo "web: building Recast and Detour"
  cmake_dep recast "$source" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}

build_sqlite() {
  [ -f "$prefix/lib/libsqlite3.a" ] && return
  local source
  source=$(fetch_source sqlite3)
  [ -n "$source" ] || { echo "web: Debian's source of sqlite3 cannot be fetched" >&2; exit 1; }
  echo "web: building SQLite"
  # Debian ships the full tree; its Makefile writes the single-file amalgamation with tclsh
  mkdir -p "$deps/build/sqlite"
  (cd "$deps/build/sqlite" && [ -f sqlite3.c ] ||
    { "$source/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null; })
  mkdir -p "$prefix/lib" "$prefix/include"
  emcc $release_flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DQS=0 \
    -c "$deps/build/sqlite/sqlite3.c" -o "$deps/build/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite/sqlite3.o"
  cp "$deps/build/sqlite/sqlite3.h" "$deps/build/sqlite/sqlite3ext.h" "$prefix/include/"
}

build_sdl2_mixer() {
  [ -f "$prefix/lib/libSDL2_mixer.a" ] && return
  local source
  source=$(fetch_source libsdl2-mixer)
  if [ -z "$source" ]; then
    echo "web: Debian's mirror does not give libsdl2-mixer's source; the page has no mixer"
    return
  fi
  echo "web: building SDL2_mixer (WAV only)"
  # Its own CMake finds SDL2 through a config file our SDL2 build does not write; WAV needs
  # no codec library, only the tag reader of mp3utils.c (a WAV file may carry ID3 tags)
  mkdir -p "$deps/sdl2-mixer-project"
  cat >"$deps/sdl2-mixer-project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(SDL2MixerForWeb C)
file(GLOB sources "$source/src/*.c")
add_library(SDL2_mixer STATIC \${sources} "$source/src/codecs/music_wav.c"
  "$source/src/codecs/load_aiff.c" "$source/src/codecs/load_voc.c" "$source/src/codecs/mp3utils.c")
target_include_directories(SDL2_mixer PRIVATE "$source/include" "$source/src" "$source/src/codecs"
  "$prefix/include/SDL2")
target_compile_definitions(SDL2_mixer PRIVATE MUSIC_WAV)
install(TARGETS SDL2_mixer ARCHIVE DESTINATION lib)
install(FILES "$source/include/SDL_mixer.h" DESTINATION include/SDL2)
EOF
  cmake_dep sdl2-mixer "$deps/sdl2-mixer-project"
}

# Debian's header-only libraries, seen through the prefix: the host's /usr/include as a whole
# would shadow emscripten's C library
link_headers() {
  mkdir -p "$prefix/include"
  local folder
  for folder in nlohmann glm CLI fmt boost stb; do
    ln -sfn "/usr/include/$folder" "$prefix/include/$folder"
  done
}

# C++ libraries built with other flags (the JavaScript-based exceptions of earlier builds) are
# built again: code of two exception models does not link into one page
forget_other_cxx_builds() {
  local mark=$prefix/.cxx-flags
  [ "$(cat "$mark" 2>/dev/null)" = "$cxx_flags" ] && return
  rm -rf "$deps/build/bullet" "$deps/build/recast" "$prefix"/lib/libBullet*.a \
    "$prefix"/lib/libLinearMath.a "$prefix"/lib/libRecast.a "$prefix"/lib/libDetour*.a \
    "$prefix"/lib/libDebugUtils.a
}

build_deps() {
  mkdir -p "$deps/src" "$deps/build" "$prefix"
  forget_other_cxx_builds
  link_headers
  build_sqlite
  build_sdl2
  build_bullet
  build_recast
  build_sdl2_mixer
  echo "$cxx_flags" >"$prefix/.cxx-flags"
}

build_game() {
  # Release without assertions, and only the page's target: no tests, benchmarks or tools. In
  # batches of 16 sources: emcc compiles each file several times slower than the desktop does
  emcmake cmake -S . -B "$out/game" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$release_flags" -DCREW_ESCAPE_WEB_PREFIX="$prefix" \
    -DCREW_ESCAPE_TESTS=OFF -DCREW_ESCAPE_BENCH=OFF -DCREW_ESCAPE_WERROR=ON \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
  cmake --build "$out/game" --target crew-escape-site -j"$jobs"
  echo "web: the page is in $site"
}

# The address a phone on the same network opens: the machine's first one when serving on all
the_address() {
  local host=$1 address=""
  if [ "$host" = 0.0.0.0 ]; then
    address=$(hostname -I 2>/dev/null | awk '{print $1}')
  elif [ "$host" != 127.0.0.1 ]; then
    address=$host
  fi
  echo "${address:-localhost}"
}

# The development service answers the page's remote configuration and analytics at the page's
# own origin when the desktop build has it; web/serve.py serves the page alone otherwise. Both
# send the page's files compressed.
serve() {
  local port=${PORT:-8080} host=${HOST:-0.0.0.0}
  local services=$root/build/tools/services/crew-escape-services
  local url
  url="http://$(the_address "$host"):$port/"
  echo "web: open http://localhost:$port/ here; a phone on the same network opens $url"
  if command -v qrencode >/dev/null; then
    echo "web: or points its camera at this code:"
    qrencode -t ANSIUTF8 -m 2 "$url"
  fi
  if [ -x "$services" ]; then
    exec "$services" --site "$site" --host "$host" --port "$port" \
      --config "$root/content/remote/RemoteConfigDocument.json" --db "$out/collected.db"
  fi
  echo "web: without build/tools/services/crew-escape-services (scripts/build.sh) the page has" \
    "no remote configuration service or collector"
  exec python3 "$root/web/serve.py" "$site" --host "$host" --port "$port"
}

site=$out/game/site
command=${1:-build}
case "$command" in
  build | serve | deps) ;;
  test)
    case "${2:-playthrough}" in
      playthrough | touch | offline) ;;
      *)
        echo "usage: bash scripts/web.sh test [playthrough|touch|offline]" >&2
        exit 2
        ;;
    esac
    # Where the browser or the compiler is not there, the test says so and is skipped
    missing=()
    command -v emcc >/dev/null || missing+=(emscripten)
    command -v chromium >/dev/null || missing+=(chromium)
    if [ ${#missing[@]} -gt 0 ]; then
      echo "SKIPPED: the browser test needs ${missing[*]} (bash scripts/web.sh installs them)"
      exit 77
    fi
    ;;
  *)
    echo "usage: bash scripts/web.sh [build|serve|test [playthrough|touch|offline]|deps]" >&2
    exit 2
    ;;
esac
install_missing
build_deps
[ "$command" = deps ] && exit 0
build_game
case "$command" in
  serve) serve ;;
  test)
    case "${2:-playthrough}" in
      playthrough) exec python3 tests/web/browser_test.py "$site" --out "$out/browser-test" ;;
      touch) exec python3 tests/web/touch_test.py "$site" ;;
      offline) exec python3 tests/web/offline_test.py "$site" ;;
    esac
    ;;
esac
