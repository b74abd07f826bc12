# Sourced by the other scripts: the Debian packages each needs, and
# ensure_packages, which installs those that are missing.
#   ensure_packages NAME...
# Runs apt-get through sudo when not root; the package lists are brought up to
# date first, once. Another apt or dpkg at work is waited for, up to
# LANQUE_APT_WAIT seconds (300), and then said.
# The build's needs are checked against CMakeLists.txt by the test
# build_needs (cmake/BuildNeeds.cmake): a find_package, pkg_check_modules or
# tool the build runs without its package here fails it.

# What building the program and its package needs.
build_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-webengine-dev qt6-webengine-dev-tools libgl-dev
    zlib1g-dev     # inflating presence answers under a limit
    libglib2.0-dev # GIO: the desktop's application for an address, and its launch
    libxcb1-dev    # the window's hints on X11: one size, no resize handles
    psl            # the public suffix list, for the sites the panes may reach
    gzip           # the manual page and the changelog, compressed
)
# What running it needs besides.
run_packages=(
    libqt6webenginecore6-bin # the engine's helper process, QtWebEngineProcess
    fonts-noto-cjk           # Chinese serif and sans faces, for "宋体" and "黑体"
    qt6-translations-l10n    # Qt's own texts (a box's button, an input's menu) in Chinese
    qt6-wayland              # Qt's Wayland platform plugin: a native window on a Wayland desktop
)
# What making the Debian package needs besides the build.
package_packages=(
    dpkg-dev # dpkg-buildflags and dpkg-shlibdeps
    file     # CPack's Debian generator reads each file's kind with it
)
# What the tests and the benchmarks need besides.
test_packages=(
    xvfb xauth        # an X server for the desktop hand-off tests and for machines without a display
    x11-utils         # xwininfo and xprop, which see the window come up and read its hints
    xdotool           # Tab pressed from outside, as a person presses it
    xdg-utils         # xdg-open, the benchmark's old hand-off floor
    dbus at-spi2-core # the session and accessibility buses
    weston            # a headless Wayland compositor, for the Wayland test
    lintian appstream desktop-file-utils # the package and its entries, checked
    python3           # the benchmarks' runner
)

ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    local wait=${LANQUE_APT_WAIT:-300}
    # env carries the variables through sudo, which would drop them.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q
        -o DPkg::Lock::Timeout="$wait")
    if ! "${apt[@]}" update || ! "${apt[@]}" install -y "${missing[@]}"; then
        echo "Could not install ${missing[*]}: if another apt or dpkg held the package" \
            "manager's lock for more than ${wait} s, let it finish (or set LANQUE_APT_WAIT" \
            "to wait longer) and run this again." >&2
        return 1
    fi
}
