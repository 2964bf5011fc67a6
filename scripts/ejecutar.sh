#!/usr/bin/env bash
# Builds the release library and runs the main job.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
bash scripts/dependencias.sh
trabajos=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$trabajos"
./build/release/ejemplos/ejemplo
