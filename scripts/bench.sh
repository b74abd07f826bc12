#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks under a virtual X server; prints one table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for tool in python3; do
    if ! command -v "$tool" >/dev/null; then
        sudo=()
        if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "$tool"
    fi
done
exec xvfb-run -a -s "-screen 0 1024x768x24" python3 bench/run.py build/bin "${1:-11}"
