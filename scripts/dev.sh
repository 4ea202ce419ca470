#!/usr/bin/env bash
# Sets up a Debian 12 machine for Orchard and builds it: `scripts/dev.sh play` installs what
# the game needs, builds it and starts it; `scripts/dev.sh test` installs what the tests need,
# builds everything and runs every test; `scripts/dev.sh package` builds the Debian package
# (build/orchard_VERSION-1_ARCH.deb). All are safe to run again and quick when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
shift || true
case "$mode" in
  play|test|package) ;;
  *) echo "usage: scripts/dev.sh play [orchard options] | scripts/dev.sh test | scripts/dev.sh package" >&2; exit 2 ;;
esac

packages() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@"; }
lists=(scripts/debian-packages.txt)
[[ $mode == test ]] && lists+=(scripts/debian-test-packages.txt)
[[ $mode == package ]] && lists+=(scripts/debian-packaging-packages.txt)
mapfile -t wanted < <(packages "${lists[@]}")

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Run as root, or install sudo, to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=${ORCHARD_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
# The commands configure the library alike, so that one after another rebuilds nothing; `play`
# and `package` leave the tests out only of a folder that has none yet (their packages may be
# missing).
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORCHARD_WERROR=ON -DORCHARD_TEST_ONLY=)
if [[ $mode == play || $mode == package ]]; then
  extra=()
  [[ -f $build/CMakeCache.txt ]] || extra=(-DORCHARD_TESTS=OFF -DORCHARD_BENCHMARKS=OFF)
  # Without the tests, ORCHARD_TEST_ONLY has nothing to narrow; no need to say so.
  cmake -S . -B "$build" "${common[@]}" "${extra[@]}" --no-warn-unused-cli >/dev/null
fi
if [[ $mode == play ]]; then
  cmake --build "$build" --target orchard -j "$jobs"
  exec "$build/orchard" "$@"
fi
if [[ $mode == package ]]; then
  cmake --build "$build" --target orchard orchard-levels orchard_packaging -j "$jobs"
  rm -f "$build"/orchard_*.deb
  cpack --config "$build/CPackConfig.cmake" -B "$build" >/dev/null
  deb=$(ls "$build"/orchard_*.deb)
  # A package without the rendered icons or the manual pages is not one to hand out.
  contents=$(dpkg-deb -c "$deb")
  id=io.github.orchardgame.Orchard
  wanted=(usr/games/orchard usr/games/orchard-levels usr/share/orchard/Maps/Easy1.txt usr/share/orchard/MapsHD/Easy1.txt usr/share/orchard/texts/en.po usr/share/orchard/texts/zh.po
          usr/share/man/man6/orchard.6.gz usr/share/man/man6/orchard-levels.6.gz usr/share/applications/$id.desktop
          usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg)
  for size in 48 64 128 256 512; do wanted+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png"); done
  for want in "${wanted[@]}"; do
    grep -q " \./$want" <<<"$contents" || { echo "$deb lacks $want" >&2; exit 1; }
  done
  echo "Built $deb; install it with: sudo apt-get install ./$deb"
  exit 0
fi

cmake -S . -B "$build" "${common[@]}" -DORCHARD_TESTS=ON -DORCHARD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
