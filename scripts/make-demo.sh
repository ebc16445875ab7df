#!/usr/bin/env bash
# Builds the demo companion folder: marker files of a Bexor install and its settings file.
# Usage: scripts/make-demo.sh BUILD_DIR DEMO_DIR
set -euo pipefail
build=${1:?build dir}; demo=${2:?demo dir}
mkdir -p "$demo"
: >"$demo/Velmora.exe"
if [ ! -f "$demo/String_Conexao.ini" ]; then
  printf '[Conexao]\r\nDatabase=%s\r\nHostname=\r\n' "$(realpath "$demo")/DEMO.FDB" >"$demo/String_Conexao.ini"
fi
