#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/<Name>Fuzz.cpp) with clang into their own build folder and
# runs each over its seeds in fuzz/corpus/<Name>/.
#
#   bash scripts/fuzz.sh [--time SECONDS | --runs N] [--jobs N] [--build-only] [NAME...]
#
# --time     seconds each target runs (default 30); --runs: inputs each target runs instead
# --jobs     targets run at once (default 1)
# NAME       run only these targets (LevelText, Script, ...; default: every one)
# What a run finds new goes to $build/corpus/<Name>/ (the committed seeds stay as they are); an
# input that crashes or breaks a check is kept in $build/findings/<Name>/, and the script exits 1.
# The build folder is $ORCHARD_FUZZ_BUILD_DIR, else build-fuzz; the compiler $ORCHARD_FUZZ_CXX, else
# clang++-16 (older clang cannot build the game); $ORCHARD_BUILD_JOBS compiles at once (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

time_each=30
runs=
jobs=1
build_only=false
names=()
while (($#)); do
  case "$1" in
    --time) time_each=${2:?--time needs seconds}; shift 2 ;;
    --runs) runs=${2:?--runs needs a count}; shift 2 ;;
    --jobs) jobs=${2:?--jobs needs a count}; shift 2 ;;
    --build-only) build_only=true; shift ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
for n in "$time_each" "$jobs" ${runs:+"$runs"}; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "fuzz.sh: expected a whole number, not \"$n\"" >&2; exit 2; }
done
((jobs >= 1)) || { echo "fuzz.sh: --jobs needs 1 or more" >&2; exit 2; }

compiler=${ORCHARD_FUZZ_CXX:-clang++-16}
command -v "$compiler" >/dev/null || { echo "fuzz.sh: needs $compiler (scripts/debian-test-packages.txt)" >&2; exit 1; }
build=${ORCHARD_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" -DORCHARD_FUZZ=ON \
  -DORCHARD_TESTS=OFF -DORCHARD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target orchard_fuzz -j "${ORCHARD_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}"
$build_only && exit 0

if ((${#names[@]} == 0)); then
  for source in fuzz/*Fuzz.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name%Fuzz}")
  done
fi

# One target: its own working corpus seeded from the committed one, its findings kept apart.
run_one() {
  local name=$1
  local binary="$build/fuzz/${name}Fuzz"
  [[ -x $binary ]] || { echo "fuzz.sh: no target ${name}Fuzz (fuzz/${name}Fuzz.cpp)" >&2; return 2; }
  local work="$build/corpus/$name" findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  local seeds=()
  [[ -d fuzz/corpus/$name ]] && seeds=("fuzz/corpus/$name")
  local limit=(-max_total_time="$time_each")
  [[ -n $runs ]] && limit=(-runs="$runs")
  local dict=()
  [[ -f fuzz/$name.dict ]] && dict=(-dict="fuzz/$name.dict")
  local log="$build/findings/$name.log"
  # Leaks are looked for at the end of the run: a test's fixture may keep what one input made.
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$binary" "${limit[@]}" "${dict[@]}" -artifact_prefix="$findings/" -print_final_stats=1 -timeout=20 \
    -rss_limit_mb=4096 "$work" "${seeds[@]}" >"$log" 2>&1; then
    local execs
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$name: ${execs:-?} inputs, no finding"
  else
    echo "$name: FAILED, see $log and $findings/" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

passed=0
failed=0
running=0
settle() {
  if wait -n; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  running=$((running - 1))
}
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  ((running < jobs)) || settle
done
while ((running > 0)); do settle; done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
