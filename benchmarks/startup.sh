#!/usr/bin/env bash
# Start-up and footprint of the game: launch to the first frame in a window, peak memory, CPU
# while the screen does not change, and a headless one-frame run; medians of several runs, one
# line a figure. Builds what it needs in build/ (ORCHARD_BUILD_DIR to change), measures that
# build's orchard (ORCHARD_BINARY for another), and brings Xvfb when there is no display.
#   bash benchmarks/startup.sh [--runs N] [--idle SECONDS] [--settle SECONDS] [--still-scene NAME]
#                              [--window-only|--headless-only] [-- GAME OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORCHARD_BUILD_DIR:-build}
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build "$build" --target orchard_startup_bench -j 2 >"$build/startup-build.log" 2>&1; then
  cat "$build/startup-build.log" >&2
  echo "benchmarks/startup.sh: the build failed (is $build configured with -DORCHARD_BENCHMARKS=ON?)" >&2
  exit 1
fi
bench=$build/benchmarks/orchard_startup_bench
game=${ORCHARD_BINARY:-$build/orchard}
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$game" "$@"
fi
exec "$bench" "$game" "$@"
