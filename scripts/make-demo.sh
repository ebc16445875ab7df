#!/usr/bin/env bash
# Builds the demo companion folder: a Bexor-like install (marker files, settings file) whose
# database is a Firebird file opened inside the program, so no server is needed.
# Usage: scripts/make-demo.sh BUILD_DIR DEMO_DIR
#   The database DEMO.FDB is created when missing (or always with DEMO_FRESH=1): a catalogue
#   of realistic products with stock entries. On a new database the label layouts tool
#   (tagmira-demo-layouts, when the build has it) then adds the demo layouts.
set -euo pipefail
build=${1:?build dir}; demo=${2:?demo dir}
mkdir -p "$demo"
demo=$(realpath "$demo")
database="$demo/DEMO.FDB"

: >"$demo/Velmora.exe"
# An empty Hostname opens the database file locally; the path is written afresh in case the
# folder moved.
printf '[Conexao]\r\nDatabase=%s\r\nHostname=\r\nuser_name=SYSDBA\r\n' "$database" >"$demo/String_Conexao.ini"

if [ "${DEMO_FRESH:-0}" = 1 ] || [ ! -s "$database" ]; then
  maker="$build/tests/fixtures/tagmira-demo-catalogue"
  if [ ! -x "$maker" ]; then
    echo "make-demo: $maker is missing; build the project first" >&2
    exit 1
  fi
  "$maker" "$database" 2500
  layouts=$(find "$build" -name tagmira-demo-layouts -type f -perm -u+x 2>/dev/null | head -n1 || true)
  if [ -n "$layouts" ]; then
    "$layouts" "$database"
  fi
fi
