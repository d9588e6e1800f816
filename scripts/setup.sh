#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. As root it installs what is
# missing; as another user it prints the apt-get line to run and fails if anything is missing.
set -eu
packages="g++ clang cmake make pkg-config libncurses-dev libgtest-dev \
libbenchmark-dev libvterm-dev libclang-rt-14-dev ncurses-term man-db groff-base libxxhash-dev \
libxml2-dev libpng-dev chromium"
# libxml2 and libpng read back the pages of --map and --atlas, which chromium renders in the
# tests.
# `setup.sh bench` adds what the benchmarks compare against.
[ "${1:-}" = bench ] && packages="$packages vim nano"
missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "setup: installing$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
else
  echo "setup: missing packages:$missing" >&2
  echo "setup: run as root: apt-get install$missing" >&2
  exit 1
fi
