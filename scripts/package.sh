#!/usr/bin/env bash
# Builds only what goes into the package, with Debian's hardening flags, and
# makes the Debian package lanque_VERSION_ARCH.deb in build/package, or in the
# folder PACKAGE_BUILD_DIR names.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${build_packages[@]}" "${package_packages[@]}"
package_dir=${PACKAGE_BUILD_DIR:-build/package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Installed under /usr, the engine program, its helper and the presence module go where
# Debian keeps a program's private files, /usr/lib/<triplet>/lanque, as cmake --install
# puts them under any prefix.
cmake -S . -B "$package_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DLANQUE_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@"
cmake --build "$package_dir" --parallel "$(nproc)"
(cd "$package_dir" && cpack -G DEB)
