#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks under a virtual X server, prints one
# table and writes it, with the commit, the date and the machine, to
# docs/performance.md.
#   scripts/bench.sh [RUNS] [--watch]
# RUNS: the runs each median takes (11); --watch: the 1,000-round watch rows
# too, which take some 17 minutes more.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=11
watch=()
for argument in "$@"; do
    case "$argument" in
    --watch) watch=(--watch) ;;
    *) runs=$argument ;;
    esac
done
scripts/setup.sh
source scripts/packages.sh
ensure_packages python3
exec xvfb-run -a -s "-screen 0 1024x768x24" python3 bench/run.py "${watch[@]}" \
    --write docs/performance.md build/bin "$runs"
