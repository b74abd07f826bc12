#!/usr/bin/env bash
# Sets up, builds and makes the Debian package build/lanque_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/packages.sh
ensure_packages dpkg-dev
(cd build && cpack -G DEB)
