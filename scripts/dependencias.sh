#!/usr/bin/env bash
# Installs the Debian packages listed in .ci/paquetes that are missing.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
faltan=()
while read -r paquete; do
  paquete=${paquete%%#*}
  paquete=$(echo "$paquete" | tr -d '[:space:]')
  [ -z "$paquete" ] && continue
  dpkg -s "$paquete" >/dev/null 2>&1 || faltan+=("$paquete")
done < "$raiz/.ci/paquetes"
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Installing: ${faltan[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
