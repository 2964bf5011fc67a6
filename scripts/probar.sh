#!/usr/bin/env bash
# Builds the library, the host and the tests (debug build, diagnostic trace
# on) and runs the whole test suite. One line per step; the logs are in
# build/registros/.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
. scripts/pasos.sh
bash scripts/dependencias.sh
trabajos=$(nproc 2>/dev/null || echo 2)
paso configurar-debug "Configurando (debug)" cmake --preset debug
paso compilar-debug "Compilando todo (debug)" \
  cmake --build --preset debug -j "$trabajos"
paso pruebas-debug "Ejecutando las pruebas (debug)" \
  ctest --preset debug -j "$trabajos" --output-on-failure
grep -E '^[0-9]+% tests passed' "$registros/pruebas-debug.log" || true
