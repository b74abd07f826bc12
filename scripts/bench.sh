#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks under a virtual X server; prints one table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/packages.sh
ensure_packages python3
exec xvfb-run -a -s "-screen 0 1024x768x24" python3 bench/run.py build/bin "${1:-11}"
