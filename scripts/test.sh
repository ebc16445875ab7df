#!/usr/bin/env bash
# Installs what is missing, builds, starts the database servers, runs every test with ctest
# and stops the servers again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
state=$(mktemp -d /tmp/tagmira-services.XXXXXX)
chmod 755 "$state"
trap '"$root/scripts/services.sh" stop "$state"' EXIT
"$root/scripts/services.sh" start "$state"
# shellcheck disable=SC1091
source "$state/env.sh"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j2 "$@"
