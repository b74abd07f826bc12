#!/usr/bin/env bash
# Installs what the build needs (Debian 12), then configures and builds into
# build/.
#   scripts/setup.sh         everything: the program, its tests and benchmarks
#   scripts/setup.sh --run   only what opening the window needs: the program
# Extra arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

only_run=false
if [ "${1:-}" = "--run" ]; then
    only_run=true
    shift
fi

packages=("${build_packages[@]}" "${run_packages[@]}")
if ! $only_run; then
    packages+=("${package_packages[@]}" "${test_packages[@]}")
fi

ensure_packages "${packages[@]}"

if $only_run; then
    # A build/ that is set up already, with its tests or without, stays as it
    # is: the program is one of its targets either way.
    if [ ! -f build/CMakeCache.txt ]; then
        cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
            -DLANQUE_BENCHMARKS=OFF "$@"
    elif (($#)); then
        cmake -S . -B build "$@"
    fi
    cmake --build build --parallel "$(nproc)" --target lanque
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
        -DLANQUE_BENCHMARKS=ON "$@"
    cmake --build build --parallel "$(nproc)"
fi
