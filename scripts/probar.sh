#!/usr/bin/env bash
# Builds the library, the host and the tests (debug build, diagnostic trace
# on) and runs the whole test suite.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
bash scripts/dependencias.sh
trabajos=$(nproc 2>/dev/null || echo 2)
cmake --preset debug
cmake --build --preset debug -j "$trabajos"
ctest --preset debug -j "$trabajos"
