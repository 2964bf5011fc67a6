#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a bounded time, seeded
# with the machine files of the tests and fuzz/semillas, the saved automata
# and the expressions of ejemplos/. Fails on a crash, a leak, a timeout or a
# sanitizer report. Usage: fuzz/ejecutar.sh [seconds for the machine-file
# target; the others get half as long each]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
segundos=${1:-60}
trabajos=$(nproc 2>/dev/null || echo 2)
[ "$trabajos" -gt 4 ] && trabajos=4

cmake --preset fuzz
cmake --build --preset fuzz -j "$trabajos"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# corpus NAME SEED... : a corpus folder for target NAME seeded with the files
# (or the lines of the files, for "lineas:FILE") given.
corpus() {
  local dir="$raiz/build/fuzz/corpus/$1"
  shift
  mkdir -p "$dir"
  for semilla in "$@"; do
    case "$semilla" in
      lineas:*)
        local i=0
        while IFS= read -r linea; do
          i=$((i + 1))
          printf '%s' "$linea" >"$dir/linea$i"
        done <"${semilla#lineas:}"
        ;;
      *) [ -f "$semilla" ] && cp "$semilla" "$dir"/ ;;
    esac
  done
  echo "$dir"
}

# correr NAME SECONDS CORPUS [OPTIONS...]
correr() {
  local nombre=$1 tiempo=$2 dir=$3
  shift 3
  echo "-- fuzz_$nombre ($tiempo s)"
  # Targets may run inputs in a scratch folder: findings go to an absolute
  # place.
  "./build/fuzz/fuzz/fuzz_$nombre" -max_total_time="$tiempo" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$raiz/build/fuzz/$nombre-" "$@" "$dir"
}

# Seeds of realistic size (tens of kilobytes) beside the small ones, and an
# input limit above them, so that faults of big inputs are within reach.
python3 fuzz/semillas_grandes.py "$raiz/build/fuzz/corpus/definicion" \
  "$raiz/build/fuzz/corpus/lectura" "$raiz/build/fuzz/corpus/expresion"
correr definicion "$segundos" \
  "$(corpus definicion tests/fixtures/docs/* tests/fixtures/turing/* fuzz/semillas/*)" \
  -dict=fuzz/maquinas.dict -max_len=262144
python3 fuzz/semillas_motor.py "$raiz/build/fuzz/corpus/motor"
correr motor "$segundos" \
  "$(corpus motor fuzz/semillas/motor/*)" \
  -dict=fuzz/motor.dict -max_len=262144
# A readable input is laid out, drawn twice and turned into an expression:
# on the 600-state seed that takes about 9 s under the sanitizers on a quiet
# machine, so the timeout leaves room for a loaded one.
correr lectura $((segundos / 2)) \
  "$(corpus lectura ejemplos/*.QX ejemplos/*.finito tests/fixtures/docs/finito_* \
      fuzz/semillas/lectura/*)" \
  -max_len=262144 -timeout=30
correr expresion $((segundos / 2)) \
  "$(corpus expresion lineas:ejemplos/expresiones.txt)" -max_len=131072
# Operations on automata: saved automata and expressions, the big ones of
# the reading and expression corpora among them (the target bounds every
# construction at 2000 states). One input runs a dozen operations, and a
# 200 KB automaton under the sanitizers may take several seconds for them:
# the timeout is longer here.
grandes="$raiz/build/fuzz/corpus"
correr operaciones $((segundos / 2)) \
  "$(corpus operaciones ejemplos/*.QX ejemplos/*.finito \
      lineas:ejemplos/expresiones.txt "$grandes"/lectura/grande.finito \
      "$grandes"/lectura/repetidos.finito "$grandes"/lectura/guardado.QX \
      "$grandes"/expresion/larga "$grandes"/expresion/anidada)" \
  -max_len=262144 -timeout=30
# The host's check of machine files, on the machine files of all sizes.
correr avisos $((segundos / 2)) \
  "$(corpus avisos ejemplos/*.QX ejemplos/*.finito ejemplos/*.pila ejemplos/*.turing "$raiz"/build/fuzz/corpus/definicion/*)" \
  -dict=fuzz/maquinas.dict -max_len=262144
