#!/usr/bin/env bash
# Installs every Debian 12 package the build, the demo and the tests need. Run as root.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
PACKAGES=(
  # build
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-ibase libqt6sql6-psql libpq-dev
  firebird-dev libzint-dev libzip-dev libssl-dev libcurl4-openssl-dev libgtest-dev libbenchmark-dev
  # database engines: embedded Firebird for the demo, servers for the tests
  firebird3.0-server firebird3.0-utils postgresql
  # test and look tools, fonts that measure like the ones layouts name
  xvfb xauth poppler-utils imagemagick zbar-tools openssl python3 qpdf
  fonts-dejavu fonts-liberation fonts-noto-core
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi
