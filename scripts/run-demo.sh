#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo companion folder (a Bexor-like install
# with an embedded Firebird database) and starts the program in it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
./scripts/make-demo.sh "$BUILD_DIR" demo
cd demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem tela gráfica: iniciando num Xvfb virtual (defina DISPLAY para usar a sua)." >&2
  exec xvfb-run -a -s "-screen 0 1366x768x24" "../$BUILD_DIR/src/app/Tagmira"
fi
exec "../$BUILD_DIR/src/app/Tagmira"
