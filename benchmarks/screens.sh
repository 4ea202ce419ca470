#!/usr/bin/env bash
# CPU of every screen of the game in a window, left alone and played at a person's pace, for one
# build or several side by side (interleaved rounds): median and spread of the cores, frames shown
# a second and CPU a frame. Builds what it needs in build/ (ORCHARD_BUILD_DIR to change) and
# measures its orchard unless binaries are named; brings Xvfb when there is no display.
#   bash benchmarks/screens.sh [BINARY...] [--rounds N] [--settle S] [--idle S] [--play S] [--only NAME]
#                              [-- GAME OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORCHARD_BUILD_DIR:-build}
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build "$build" --target orchard_screens_bench -j 2 >"$build/screens-build.log" 2>&1; then
  cat "$build/screens-build.log" >&2
  echo "benchmarks/screens.sh: the build failed (is $build configured with -DORCHARD_BENCHMARKS=ON?)" >&2
  exit 1
fi
bench=$build/benchmarks/orchard_screens_bench
named=0
for a in "$@"; do [[ $a == --* ]] && break; [[ -x $a ]] && named=1; done
((named)) || set -- "$build/orchard" "$@"
if [[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$@"
fi
exec "$bench" "$@"
