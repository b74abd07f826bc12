#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
if ((jobs > 4)); then jobs=4; fi
ctest --test-dir build --output-on-failure --parallel "$jobs"
