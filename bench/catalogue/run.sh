#!/usr/bin/env bash
# Catalogue benchmark: reload of 100,000 products against isql-fb and psql, start on 10,000.
# Usage: bench/catalogue/run.sh [BUILD_DIR]   (starts the test servers when TEST_FB_HOST is unset)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-${BUILD_DIR:-$root/build}}")
bench="$build/bench/catalogue/bench_catalogue"
[ -x "$bench" ] || cmake --build "$build" --target bench_catalogue >/dev/null
if [ -z "${TEST_FB_HOST:-}" ]; then
  state=$(mktemp -d /tmp/tagmira-bench.XXXXXX)
  chmod 755 "$state"
  trap '"$root/scripts/services.sh" stop "$state"' EXIT
  "$root/scripts/services.sh" start "$state"
  # shellcheck disable=SC1091
  source "$state/env.sh"
fi
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench" "${@:2}"
