#!/usr/bin/env bash
# The main job: builds the command-line host (release preset) and runs it over
# the bundled examples. The drawings go to salida/.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
bash scripts/dependencias.sh
# TRABAJOS sets the number of parallel build jobs (default: the cores, up to 6).
trabajos=${TRABAJOS:-$(nproc 2>/dev/null || echo 2)}
[ -z "${TRABAJOS:-}" ] && [ "$trabajos" -gt 6 ] && trabajos=6
cmake --preset release >/dev/null
cmake --build --preset release -j "$trabajos" --target tramora_cli >/dev/null
tramora="$raiz/build/release/cli/tramora"
salida="$raiz/salida"
mkdir -p "$salida"

titulo() { printf '\n== %s ==\n' "$1"; }

titulo "Expresiones de ejemplo -> autómatas (dibujos SVG y PNG, archivos .QX)"
n=0
while IFS= read -r expresion; do
  case "$expresion" in '' | '#'*) continue ;; esac
  n=$((n + 1))
  base="$salida/expresion$n"
  "$tramora" automata "$expresion" -o "$base.svg" --guardar "$base.QX" \
    --json >"$base.json"
  "$tramora" dibujar "$base.QX" -o "$base.png" >/dev/null
  estados=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["estados"])' "$base.json")
  rm -f "$base.json"
  printf 'expresion%s.{svg,png,QX}  %3s estados  %s\n' "$n" "$estados" "$expresion"
done <ejemplos/expresiones.txt

titulo "Autómatas finitos guardados (simulador y .QX) -> dibujos"
for maquina in ejemplos/*.finito ejemplos/*.QX; do
  nombre=$(basename "${maquina%.*}")
  "$tramora" dibujar "$maquina" -o "$salida/$nombre.svg" >/dev/null
  "$tramora" dibujar "$maquina" -o "$salida/$nombre.png" >/dev/null
  echo "$maquina -> $nombre.svg, $nombre.png"
done

titulo "Autómata de pila y máquina de Turing -> dibujos (PNG y grafo DOT)"
for maquina in ejemplos/*.pila ejemplos/copia.turing; do
  nombre=$(basename "${maquina%.*}")
  "$tramora" dibujar "$maquina" -o "$salida/$nombre.png" >/dev/null
  "$tramora" dibujar "$maquina" -o "$salida/$nombre.dot" >/dev/null
  echo "$maquina -> $nombre.png, $nombre.dot"
done

titulo "Expresión leída de un autómata dibujado (salida/expresion1.QX)"
echo "suma:     $("$tramora" expresion "$salida/expresion1.QX")"
echo "producto: $("$tramora" expresion "$salida/expresion1.QX" --formato producto)"
echo "par de aes (ejemplos/par_de_aes.finito): $("$tramora" expresion ejemplos/par_de_aes.finito)"

titulo "Unívocamente decodificable: {a, ab, b} y {0, 01, 11}"
"$tramora" verificar a ab b
"$tramora" verificar 0 01 11

titulo "Corte de abc en {a, ab, bc}"
"$tramora" simbolos --alfabeto a,ab,bc abc

titulo "Definición textual del autómata de pila aⁿbⁿ (ejemplos/anbn.pila)"
"$tramora" definicion ejemplos/anbn.pila

titulo "Definición textual de la máquina de Turing de dos cintas (ejemplos/copia.turing)"
"$tramora" definicion ejemplos/copia.turing

titulo "Ejecución: una palabra en cada máquina de ejemplo"
# ejecutar exits 3 for a rejected word: the job shows the verdicts and goes on.
ejecutar() { "$tramora" ejecutar "$@" || [ $? -eq 3 ]; }
ejecutar ejemplos/par_de_aes.finito abab aab
ejecutar ejemplos/complemento.finito 0110
ejecutar ejemplos/termina_en_abb.QX babb --pasos
ejecutar ejemplos/bloques.QX abdab abcb
ejecutar ejemplos/anbn.pila aabb --pasos
ejecutar ejemplos/anbn.pila aab
ejecutar ejemplos/rebobinar.turing ab --pasos
ejecutar ejemplos/copia.turing abba --pasos

titulo "Dibujos"
echo "Los dibujos están en $salida/:"
(cd "$salida" && ls -1 ./*.svg ./*.png ./*.dot | sed 's|^\./|  |')
