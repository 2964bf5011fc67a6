# Sourced by the set-up scripts: each step prints one line, and its output
# goes to a log file under build/registros/ that is named when it fails.
# Needs $raiz (the tree's root).
registros="$raiz/build/registros"

# paso NOMBRE "what it does" COMMAND...: runs the command with its output in
# $registros/NOMBRE.log; on failure shows the log's last lines and ends the
# script with the command's exit code.
paso() {
  local nombre=$1 descripcion=$2
  shift 2
  mkdir -p "$registros"
  local registro="$registros/$nombre.log"
  printf '%s... ' "$descripcion"
  local codigo=0
  "$@" >"$registro" 2>&1 || codigo=$?
  if [ "$codigo" -eq 0 ]; then
    echo "hecho"
    return 0
  fi
  echo "falló (código $codigo)"
  echo "  Registro completo: $registro"
  echo "  Sus últimas líneas:"
  tail -n "${LINEAS_REGISTRO:-25}" "$registro" | sed 's/^/  | /'
  exit "$codigo"
}
