#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a bounded time, seeded
# with the machine files of the tests and fuzz/semillas. Fails on a crash, a
# leak, a timeout or a sanitizer report. Usage: fuzz/ejecutar.sh [seconds per target]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
segundos=${1:-60}
trabajos=$(nproc 2>/dev/null || echo 2)
[ "$trabajos" -gt 4 ] && trabajos=4

cmake --preset fuzz
cmake --build --preset fuzz -j "$trabajos"

corpus="$raiz/build/fuzz/corpus/definicion"
mkdir -p "$corpus"
for dir in tests/fixtures/docs tests/fixtures/turing fuzz/semillas; do
  [ -d "$dir" ] && find "$dir" -maxdepth 1 -type f -exec cp {} "$corpus"/ \;
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The target runs each input in a scratch folder: findings go to an absolute
# place.
./build/fuzz/fuzz/fuzz_definicion -max_total_time="$segundos" -timeout=10 \
  -rss_limit_mb=2048 -dict=fuzz/maquinas.dict \
  -artifact_prefix="$raiz/build/fuzz/" "$corpus"
