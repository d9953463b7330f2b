#!/usr/bin/env bash
# Prints the deb-src entry (deb822) that gives `apt-get source` the Debian archive this machine
# installs from, or nothing when apt already has one. apt itself is asked, so the classic
# /etc/apt/sources.list and the newer sources.list.d/*.sources read alike (APT_CONFIG points it
# elsewhere, as the tests do).
#   bash scripts/debian_sources.sh [CODENAME]    CODENAME defaults to this system's (bookworm)
set -euo pipefail

codename=${1:-}
if [ -z "$codename" ] && [ -r /etc/os-release ]; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
fi
codename=${codename:-bookworm}

# One line per configured index: "deb URI SUITE" or "deb-src URI SUITE"
targets=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE)' |
  sort -u)
if grep -q '^deb-src ' <<<"$targets"; then
  exit 0
fi

# The archive is the repository that carries the release itself; its -updates suite comes
# along, the security archive and third-party repositories do not
mirror=$(awk -v release="$codename" '$1 == "deb" && $3 == release { print $2; exit }' <<<"$targets")
if [ -z "$mirror" ]; then
  mirror=http://deb.debian.org/debian/
  echo "debian-sources: apt names no repository of $codename; using $mirror" >&2
  suites=$codename
else
  suites=$(awk -v uri="$mirror" -v release="$codename" \
    '$1 == "deb" && $2 == uri && ($3 == release || $3 == release "-updates") { print $3 }' \
    <<<"$targets" | sort -u | paste -sd' ')
fi
printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
  "${mirror%/}" "$suites" /usr/share/keyrings/debian-archive-keyring.gpg
