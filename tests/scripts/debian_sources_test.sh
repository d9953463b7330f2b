#!/usr/bin/env bash
# scripts/debian_sources.sh finds the Debian archive in either layout of apt's sources, and adds
# nothing where a deb-src entry is already there
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/debian_sources.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Runs the script against a sources layout; $1 names the case, $2 the expected output
check() {
  local name=$1 expected=$2 folder=$work/$1
  mkdir -p "$folder/lists/partial"
  touch "$folder/sources.list"
  printf 'Dir::Etc::sourcelist "%s";\nDir::Etc::sourceparts "%s";\nDir::State::Lists "%s";\n' \
    "$folder/sources.list" "$folder/parts" "$folder/lists" >"$folder/apt.conf"
  local actual
  if ! actual=$(APT_CONFIG=$folder/apt.conf bash "$script" bookworm 2>&1); then
    echo "FAIL $name: the script failed: $actual"
    failed=1
  elif [ "$actual" != "$expected" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$name" "$expected" "$actual"
    failed=1
  else
    echo "ok $name"
  fi
}

entry() {
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s' "$1" "$2" \
    /usr/share/keyrings/debian-archive-keyring.gpg
}

# What debootstrap writes: the classic one-line file and no sources.list.d
mkdir -p "$work/classic"
cat >"$work/classic/sources.list" <<'LIST'
deb http://ftp.de.debian.org/debian bookworm main
deb http://security.debian.org/debian-security bookworm-security main
LIST
check classic "$(entry http://ftp.de.debian.org/debian bookworm)"

# Debian 12's installer layout: deb822 files only, with a snapshot mirror and a third party
mkdir -p "$work/deb822/parts"
cat >"$work/deb822/parts/debian.sources" <<'LIST'
Types: deb
# a comment between fields
URIs: http://snapshot.debian.org/archive/debian/20250520T000000Z
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
LIST
cat >"$work/deb822/parts/nodesource.sources" <<'LIST'
Types: deb
URIs: https://deb.nodesource.com/node_20.x
Suites: nodistro
Components: main
LIST
check deb822 "$(entry http://snapshot.debian.org/archive/debian/20250520T000000Z \
  'bookworm bookworm-updates')"

# Both layouts at once, the sources already listed in the classic file
mkdir -p "$work/with-sources/parts"
cat >"$work/with-sources/sources.list" <<'LIST'
deb http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm main
LIST
cp "$work/deb822/parts/nodesource.sources" "$work/with-sources/parts/"
check with-sources ""

exit $failed
