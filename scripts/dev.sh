#!/usr/bin/env bash
# Sets up a Debian 12 machine for Orchard and builds it: `scripts/dev.sh play` installs what
# the game needs, builds it and starts it; `scripts/dev.sh test` installs what the tests need,
# builds everything and runs every test. Both are safe to run again and quick when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
shift || true
case "$mode" in
  play|test) ;;
  *) echo "usage: scripts/dev.sh play [orchard options] | scripts/dev.sh test" >&2; exit 2 ;;
esac

packages() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@"; }
lists=(scripts/debian-packages.txt)
[[ $mode == test ]] && lists+=(scripts/debian-test-packages.txt)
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
# Both commands configure the library alike, so that one after the other rebuilds nothing; `play`
# leaves the tests out only of a folder that has none yet (their packages may be missing).
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORCHARD_WERROR=ON -DORCHARD_TEST_ONLY=)
if [[ $mode == play ]]; then
  extra=()
  [[ -f $build/CMakeCache.txt ]] || extra=(-DORCHARD_TESTS=OFF -DORCHARD_BENCHMARKS=OFF)
  cmake -S . -B "$build" "${common[@]}" "${extra[@]}" >/dev/null
  cmake --build "$build" --target orchard -j "$jobs"
  exec "$build/orchard" "$@"
fi

cmake -S . -B "$build" "${common[@]}" -DORCHARD_TESTS=ON -DORCHARD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
