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

# To build the program and run it.
packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin libgl-dev
    zlib1g-dev       # inflating presence answers under a limit
    libglib2.0-dev   # GIO: the desktop's application for an address, and its launch
    libxcb1-dev      # the window's hints on X11: one size, no resize handles
    psl              # the public suffix list, for the sites the panes may reach
    fonts-noto-cjk   # Chinese serif and sans faces, for "宋体" and "黑体"
    qt6-translations-l10n  # Qt's own texts (a box's button, an input's menu) in Chinese
    qt6-wayland      # Qt's Wayland platform plugin: a native window on a Wayland desktop
)
# To test it as well.
if ! $only_run; then
    packages+=(
        xvfb xauth       # an X server for the desktop hand-off tests and for machines without a display
        x11-utils        # xwininfo, which sees the window come up in the quiet-terminal test
        xdotool          # Tab pressed from outside, as a person presses it
        xdg-utils        # xdg-open, the benchmark's old hand-off floor
        dbus at-spi2-core  # the accessibility bus, for the screen-reader and Wayland tests
        weston           # a headless Wayland compositor, for the Wayland test
        dpkg-dev lintian appstream desktop-file-utils  # the package and its entries, checked
    )
fi

ensure_packages "${packages[@]}"

if $only_run; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DLANQUE_BENCHMARKS=OFF "$@"
    cmake --build build --parallel "$(nproc)" --target lanque
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
        -DLANQUE_BENCHMARKS=ON "$@"
    cmake --build build --parallel "$(nproc)"
fi
