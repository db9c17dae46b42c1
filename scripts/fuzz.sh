#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (tree build/fuzz) and runs them all at once,
# each for SECONDS (default 60) on its seeds; new inputs gather in build/fuzz/corpus/<target>,
# findings in build/fuzz/findings/<target>. Prints the executions of each target. Inputs that
# once broke a reader are kept in tests/fuzz/regressions/<target> and replayed by every run.
#   scripts/fuzz.sh [SECONDS [TARGET...]]  build, then run every target (or the ones named)
#   scripts/fuzz.sh --build            build only
#   scripts/fuzz.sh --run TARGET SECS  run one built target on a throw-away corpus (the tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree="$root/build/fuzz"
seeds="$root/tests/fuzz/corpus"
regressions="$root/tests/fuzz/regressions"
flags=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

# No reader may take much memory for a small input: a larger allocation is a finding. A picture
# may have up to 256 MiB of pixels, so drawing one (a run-length coded bitmap is decoded whole,
# tvx render draws the map's picture) may take that much.
memory_limit() {
  case "$1" in
    bitmap | render) echo 600 ;;
    *) echo 128 ;;
  esac
}

build() {
  local cc=clang cxx=clang++
  command -v clang++-14 >/dev/null && { cc=clang-14; cxx=clang++-14; }
  cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRAVEX_FUZZ=ON \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  cmake --build "$tree" --target fuzz_all -j "${TERRAVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
}

targets() {
  ls "$seeds"
}

run_one() {  # target seconds corpus findings log
  local target=$1 seconds=$2 corpus=$3 findings=$4 log=$5
  mkdir -p "$corpus" "$findings"
  local dirs=("$corpus" "$seeds/$target")
  [ -d "$regressions/$target" ] && dirs+=("$regressions/$target")
  "$tree/tests/fuzz/fuzz_$target" "${flags[@]}" -malloc_limit_mb="$(memory_limit "$target")" \
    -max_total_time="$seconds" \
    -artifact_prefix="$findings/" "${dirs[@]}" >"$log" 2>&1
}

case "${1:-}" in
  --build)
    build
    ;;
  --run)
    target=$2 seconds=$3
    [ -x "$tree/tests/fuzz/fuzz_$target" ] || { echo "fuzz_$target is not built: run scripts/fuzz.sh --build" >&2; exit 2; }
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    if ! run_one "$target" "$seconds" "$scratch/corpus" "$scratch/findings" "$scratch/log"; then
      tail -n 60 "$scratch/log" >&2
      echo "fuzz_$target found a failing input; keep it as a regression test:" >&2
      ls "$scratch/findings" >&2
      exit 1
    fi
    grep -h "stat::number_of_executed_units" "$scratch/log" || true
    ;;
  *)
    seconds=${1:-60}
    shift || true
    chosen=("$@")
    [ ${#chosen[@]} -gt 0 ] || chosen=($(targets))
    build
    pids=()
    for target in "${chosen[@]}"; do
      run_one "$target" "$seconds" "$tree/corpus/$target" "$tree/findings/$target" \
        "$tree/$target.log" &
      pids+=("$!:$target")
    done
    status=0
    for entry in "${pids[@]}"; do
      pid=${entry%%:*} target=${entry#*:}
      if wait "$pid"; then result=ok; else result=FINDING; status=1; fi
      runs=$(grep -ho "stat::number_of_executed_units: *[0-9]*" "$tree/$target.log" | grep -o "[0-9]*$" || echo "?")
      printf '%-10s %-8s %s executions\n' "$target" "$result" "$runs"
    done
    exit $status
    ;;
esac
