#!/usr/bin/env bash
# Runs every libFuzzer target of fuzz/ (or those named) for SECONDS each, all at once, starting
# from the seed corpora in fuzz/corpus/. Inputs found on the way are kept in BUILD/fuzz-corpus/
# (the seeds stay untouched); a crash leaves its input in BUILD/fuzz-artifacts/ and fails the run.
#
#   fuzz/run.sh SECONDS [BUILD] [TARGET...]
#
# BUILD (default build-clang) is a clang build configured with
#   -DTAPMARCH_SANITIZE=ON -DTAPMARCH_FUZZ=ON
# and is configured and built here when it has no fuzz targets yet. Turn every crash into a unit
# test of the reader it hit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD] [TARGET...]}
build=${2:-$root/build-clang}
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

if [ ! -x "$build/fuzz/${targets[0]}_fuzzer" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTAPMARCH_WERROR=ON -DTAPMARCH_SANITIZE=ON \
    -DTAPMARCH_FUZZ=ON -DTAPMARCH_BENCH=OFF >/dev/null
fi
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
if ! cmake --build "$build" --target "${targets[@]/%/_fuzzer}" -- -j"${TAPMARCH_JOBS:-$(nproc)}" >"$build/fuzz-logs/build.log" 2>&1; then
  cat "$build/fuzz-logs/build.log" >&2
  exit 1
fi
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/fuzz-corpus/$target"
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-artifacts/${target}-" "$build/fuzz-corpus/$target" "$root/fuzz/corpus/$target" \
    >"$build/fuzz-logs/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: $(grep -Eo 'Done [0-9]+ runs' "$build/fuzz-logs/${targets[$i]}.log" | tail -n 1) in ${seconds}s, no crash"
  else
    failed=1
    echo "fuzz ${targets[$i]}: FAILED, see $build/fuzz-logs/${targets[$i]}.log and $build/fuzz-artifacts/" >&2
    tail -n 30 "$build/fuzz-logs/${targets[$i]}.log" >&2
  fi
done
exit "$failed"
