#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (tree build/fuzz) and runs them, each for
# SECONDS (default 60) on its seeds with its dictionary (tests/fuzz/dict/<target>.dict), at most
# TERRAVEX_JOBS at once; new inputs gather in build/fuzz/corpus/<target>, findings in
# build/fuzz/findings/<target>. Prints for each target its executions and the coverage it
# reached: libFuzzer's final edge count (cov), feature count (ft) and corpus size. Inputs that
# once broke a reader are kept in tests/fuzz/regressions/<target> and replayed by every run.
#   scripts/fuzz.sh [SECONDS [TARGET...]]  build, then run every target (or the ones named)
#   scripts/fuzz.sh --build                build only
#   scripts/fuzz.sh --run TARGET SECS      run one built target on a throw-away corpus (the tests)
#   scripts/fuzz.sh --planted [SECONDS [TARGET...]]
#       builds build/fuzz-planted, where each reader holds a planted over-read (CMake option
#       TERRAVEX_PLANT_FAULTS), and runs each target with only its own fault armed on a fresh
#       corpus for at most SECONDS (default 60): prints the time each took to find it. Fails
#       when a target misses its fault, finds it in a seed or finds anything else.
#   scripts/fuzz.sh --coverage [TARGET...]
#       builds build/fuzz-coverage (clang source-based coverage), replays each target's seeds
#       and regressions and prints the line and branch coverage of the files of its reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree="$root/build/fuzz"
seeds="$root/tests/fuzz/corpus"
dicts="$root/tests/fuzz/dict"
regressions="$root/tests/fuzz/regressions"
jobs=${TERRAVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
flags=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

cxx=clang++ llvm_suffix=
if command -v clang++-14 >/dev/null; then cxx=clang++-14 llvm_suffix=-14; fi

# No reader may take much memory for a small input: a larger allocation is a finding. A picture
# may have up to 256 MiB of pixels, so drawing one (a run-length coded bitmap is decoded whole,
# tvx render draws the map's picture) may take that much.
memory_limit() {
  case "$1" in
    bitmap | render) echo 600 ;;
    *) echo 128 ;;
  esac
}

build() {  # tree [cmake options...]
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRAVEX_FUZZ=ON \
    -DCMAKE_CXX_COMPILER="$cxx" "$@" >/dev/null
  cmake --build "$dir" --target fuzz_all -j "$jobs" >/dev/null
}

targets() {
  ls "$seeds"
}

run_one() {  # binary target seconds corpus findings log [corpus directories...]
  local binary=$1 target=$2 seconds=$3 corpus=$4 findings=$5 log=$6
  shift 6
  mkdir -p "$corpus" "$findings"
  local options=(-malloc_limit_mb="$(memory_limit "$target")" -max_total_time="$seconds")
  [ -f "$dicts/$target.dict" ] && options+=(-dict="$dicts/$target.dict")
  "$binary" "${flags[@]}" "${options[@]}" -artifact_prefix="$findings/" \
    "$corpus" "$seeds/$target" "$@" >"$log" 2>&1
}

regression_dirs() {  # target
  [ -d "$regressions/$1" ] && echo "$regressions/$1"
  return 0
}

# The executions and the final coverage figures of a finished run's log.
executions() {
  grep -ho "stat::number_of_executed_units: *[0-9]*" "$1" | grep -o "[0-9]*$" | tail -n 1 ||
    echo "?"
}
coverage() {  # log: "cov N ft N corpus N", from libFuzzer's last status line
  local line
  line=$(grep -E "^#[0-9]+[[:space:]].* cov: " "$1" | tail -n 1 || true)
  [ -n "$line" ] || { echo "cov ? ft ? corpus ?"; return; }
  sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/cov \1 ft \2 corpus \3/' <<<"$line"
}

# Runs "task TARGET" for every target, at most $jobs at once, and waits for all of them.
for_each_target() {  # task targets...
  local task=$1
  shift
  for target in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    "$task" "$target" &
  done
  wait
}

fuzz_target() {  # target: one run of the default mode; its status in $tree/<target>.status
  local target=$1 status=0
  local extra=()
  mapfile -t extra < <(regression_dirs "$target")
  run_one "$tree/tests/fuzz/fuzz_$target" "$target" "$seconds" "$tree/corpus/$target" \
    "$tree/findings/$target" "$tree/$target.log" "${extra[@]}" || status=$?
  echo "$status" >"$tree/$target.status"
}

planted_target() {  # target: its fault armed alone, on a fresh corpus, timed
  local target=$1 status=0 start end
  local dir="$planted/runs/$target"
  rm -rf "$dir"
  mkdir -p "$dir"
  start=$(date +%s.%N)
  TERRAVEX_PLANTED_FAULT=$target run_one "$planted/tests/fuzz/fuzz_$target" "$target" \
    "$seconds" "$dir/corpus" "$dir/findings" "$dir/log" || status=$?
  end=$(date +%s.%N)
  echo "$status $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')" >"$dir/status"
}

# What a planted run found: "found", "seed" (a seed holds the condition: no search needed),
# "missed" or "other" (a finding that is not the planted fault).
planted_result() {  # run folder
  local dir=$1 status
  read -r status _ <"$dir/status"
  if [ "$status" = 0 ]; then
    echo missed
  elif ! grep -q "planted::Overread" "$dir/log"; then
    echo other
  elif ! grep -q "INITED" "$dir/log"; then
    echo seed
  else
    echo found
  fi
}

seed_coverage() {  # target
  local target=$1
  local out="$coverage_tree/profiles/$target"
  rm -rf "$out"
  mkdir -p "$out"
  local inputs=()
  mapfile -t inputs < <(find "$seeds/$target" $(regression_dirs "$target") -type f | sort)
  # Each input once; a scratch folder is made per process, so the working folder stays clean.
  (cd "$out" && LLVM_PROFILE_FILE="$out/%p.profraw" \
    "$coverage_tree/tests/fuzz/fuzz_$target" -runs=1 "${inputs[@]}" >"$out/log" 2>&1) || true
  "llvm-profdata$llvm_suffix" merge -sparse "$out"/*.profraw -o "$out/merged.profdata"
}

# The files of each target's reader, for the coverage report.
reader_files() {
  case "$1" in
    records) echo mapdata/record.cpp databases/queryscan.cpp mapdata/restructure.cpp ;;
    roads) echo mapdata/mappoints.cpp ;;
    bitmap) echo mapdata/dib.cpp mapdata/dibdraw.cpp ;;
    settings) echo platform/base/profile.cpp ;;
    guide) echo catalogue/catalogue.cpp ;;
    overlay) echo databases/overlayfile.cpp ;;
    address) echo databases/addressindex.cpp ;;
    check) echo tools/check/check.cpp tools/check/recordcheck.cpp tools/dump/dump.cpp ;;
    render) echo tools/render/rendermap.cpp mapdata/drawroads.cpp mapdata/drawselection.cpp ;;
  esac
}

case "${1:-}" in
  --build)
    build "$tree"
    ;;
  --run)
    target=$2 seconds=$3
    [ -x "$tree/tests/fuzz/fuzz_$target" ] || { echo "fuzz_$target is not built: run scripts/fuzz.sh --build" >&2; exit 2; }
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    extra=()
    mapfile -t extra < <(regression_dirs "$target")
    if ! run_one "$tree/tests/fuzz/fuzz_$target" "$target" "$seconds" "$scratch/corpus" \
      "$scratch/findings" "$scratch/log" "${extra[@]}"; then
      tail -n 60 "$scratch/log" >&2
      echo "fuzz_$target found a failing input; keep it as a regression test:" >&2
      ls "$scratch/findings" >&2
      exit 1
    fi
    echo "fuzz_$target: $(executions "$scratch/log") executions, $(coverage "$scratch/log")"
    ;;
  --planted)
    seconds=${2:-60}
    shift $(($# > 1 ? 2 : 1))
    chosen=("$@")
    [ ${#chosen[@]} -gt 0 ] || mapfile -t chosen < <(targets)
    planted="$root/build/fuzz-planted"
    build "$planted" -DTERRAVEX_PLANT_FAULTS=ON
    for_each_target planted_target "${chosen[@]}"
    status=0
    printf '%-10s %-8s %10s %12s\n' target result seconds executions
    for target in "${chosen[@]}"; do
      dir="$planted/runs/$target"
      result=$(planted_result "$dir")
      read -r _ took <"$dir/status"
      [ "$result" = found ] || status=1
      printf '%-10s %-8s %10s %12s\n' "$target" "$result" "$took" "$(executions "$dir/log")"
    done
    exit $status
    ;;
  --coverage)
    shift
    chosen=("$@")
    [ ${#chosen[@]} -gt 0 ] || mapfile -t chosen < <(targets)
    coverage_tree="$root/build/fuzz-coverage"
    build "$coverage_tree" -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
      -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate"
    for_each_target seed_coverage "${chosen[@]}"
    for target in "${chosen[@]}"; do
      echo "== fuzz_$target: its seeds and regressions"
      files=()
      for f in $(reader_files "$target"); do files+=("$root/$f"); done
      "llvm-cov$llvm_suffix" report "$coverage_tree/tests/fuzz/fuzz_$target" \
        -instr-profile="$coverage_tree/profiles/$target/merged.profdata" "${files[@]}" |
        awk -v root="$root/" '
          NR == 1 { printf "%-30s %22s %22s\n", "file", "lines missed/all", "branches missed/all" }
          /^[-=]/ || NR == 1 { next }
          { sub(root, "", $1); printf "%-30s %10s/%-5s %6s %10s/%-5s %6s\n", $1, $9, $8, $10, $12, $11, $13 }'
    done
    ;;
  *)
    seconds=${1:-60}
    shift || true
    chosen=("$@")
    [ ${#chosen[@]} -gt 0 ] || mapfile -t chosen < <(targets)
    build "$tree"
    for_each_target fuzz_target "${chosen[@]}"
    status=0
    printf '%-10s %-8s %12s  %s\n' target result executions coverage
    for target in "${chosen[@]}"; do
      result=ok
      [ "$(cat "$tree/$target.status")" = 0 ] || { result=FINDING; status=1; }
      printf '%-10s %-8s %12s  %s\n' "$target" "$result" "$(executions "$tree/$target.log")" \
        "$(coverage "$tree/$target.log")"
    done
    exit $status
    ;;
esac
