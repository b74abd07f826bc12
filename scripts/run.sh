#!/usr/bin/env bash
# Installs and builds what running needs, and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build says nothing unless it fails.
log=$(mktemp)
if ! scripts/setup.sh --run >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: run the window under a virtual X server instead, with: xvfb-run -a build/bin/lanque" >&2
    exit 1
fi
exec build/bin/lanque
