#!/usr/bin/env bash
# Installs the Debian packages listed in .ci/paquetes that are missing.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
. "$raiz/scripts/pasos.sh"
faltan=()
while read -r paquete; do
  paquete=${paquete%%#*}
  paquete=$(echo "$paquete" | tr -d '[:space:]')
  [ -z "$paquete" ] && continue
  dpkg -s "$paquete" >/dev/null 2>&1 || faltan+=("$paquete")
done < "$raiz/.ci/paquetes"
if [ ${#faltan[@]} -eq 0 ]; then
  echo "Paquetes de Debian: están todos"
  exit 0
fi
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
paso apt-update "Actualizando la lista de paquetes de Debian" \
  "${sudo_cmd[@]}" apt-get update
paso apt-install "Instalando ${#faltan[@]} paquetes de Debian (${faltan[*]})" \
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${faltan[@]}"
