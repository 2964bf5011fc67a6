#!/usr/bin/env bash
# The main job: builds the command-line host (release preset) and runs it over
# the bundled examples. The drawings go to salida/.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
. scripts/pasos.sh
bash scripts/dependencias.sh
# TRABAJOS sets the number of parallel build jobs (default: the cores, up to 6).
trabajos=${TRABAJOS:-$(nproc 2>/dev/null || echo 2)}
[ -z "${TRABAJOS:-}" ] && [ "$trabajos" -gt 6 ] && trabajos=6
paso configurar-release "Configurando (release)" cmake --preset release
paso compilar-release "Compilando tramora (release)" \
  cmake --build --preset release -j "$trabajos" --target tramora_cli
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
  estados=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["estados"]))' "$base.json")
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

titulo "Resumen y tabla de transiciones de (a+b)*abb (la descripción entera: --descripcion)"
"$tramora" automata '(a+b)*abb'

titulo "Expresión leída de un autómata dibujado (salida/expresion1.QX)"
echo "suma:     $("$tramora" expresion "$salida/expresion1.QX")"
echo "producto: $("$tramora" expresion "$salida/expresion1.QX" --formato producto)"
echo "par de aes (ejemplos/par_de_aes.finito): $("$tramora" expresion ejemplos/par_de_aes.finito)"

titulo "Un archivo editado a mano: sin la línea «Tamaño alfabeto» se avisa dónde"
LC_ALL=C grep -av '^Tama.o alfabeto: ' ejemplos/par_de_aes.finito >salida/editado.finito
"$tramora" expresion salida/editado.finito 2>&1 >/dev/null || true

titulo "Unívocamente decodificable: {a, ab, b} y {0, 01, 11}"
"$tramora" verificar a ab b || echo "(salida $?: no lo es)"
"$tramora" verificar 0 01 11

titulo "Corte de abc en {a, ab, bc} y de abc en {a, b} (salida 3: ningún corte)"
"$tramora" simbolos --alfabeto a,ab,bc abc
"$tramora" simbolos --alfabeto a,b abc || echo "(salida $?)"

# The definitions are written whole to salida/; their transitions are shown.
for maquina in anbn.pila copia.turing; do
  destino="$salida/${maquina%.*}.definicion.txt"
  "$tramora" definicion "ejemplos/$maquina" >"$destino"
  titulo "Transiciones de la definición textual de ejemplos/$maquina (entera: $destino)"
  sed -n '/^#TRANSICIONES/,/^#FINALES/{/^#/!p}' "$destino"
done

titulo "Ejecución: una palabra en cada máquina de ejemplo"
# ejecutar exits 3 for a rejected word: the job shows the verdicts and goes on.
ejecutar() { "$tramora" ejecutar "$@" || [ $? -eq 3 ]; }
ejecutar ejemplos/par_de_aes.finito abab ab
ejecutar ejemplos/complemento.finito 0110
ejecutar ejemplos/termina_en_abb.QX babb --pasos
ejecutar ejemplos/bloques.QX abdab abcb
ejecutar ejemplos/anbn.pila aabb --pasos
ejecutar ejemplos/anbn.pila aab
ejecutar ejemplos/rebobinar.turing ab --pasos
ejecutar ejemplos/copia.turing abba --pasos

titulo "Dibujos"
echo "En $salida/: $(cd "$salida" && ls -1 ./*.svg ./*.png | wc -l) dibujos SVG y PNG, $(cd "$salida" && ls -1 ./*.dot | wc -l) grafos DOT"
