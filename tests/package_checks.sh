#!/usr/bin/env bash
# What a packager checks: the installed launcher entry and software-centre
# entry validate, and the Debian package is clean for lintian.
#   package_checks.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cmake --install "$build_dir" --prefix "$staging/usr" >/dev/null
desktop-file-validate "$staging/usr/share/applications/cn.shizhu.lanque.desktop"
appstreamcli validate --pedantic --no-net "$staging/usr/share/metainfo/cn.shizhu.lanque.metainfo.xml"
# The package is built under the build folder this test was given.
PACKAGE_BUILD_DIR="$(realpath "$build_dir")/package" "$source_dir/scripts/package.sh" \
    >"$staging/package.log" 2>&1 || { cat "$staging/package.log"; exit 1; }
lintian --fail-on error,warning "$(realpath "$build_dir")"/package/lanque_*.deb
# The package holds what cmake --install installs, each file where it puts it.
(cd "$staging" && find usr ! -type d | sort) >"$staging/installed.txt"
dpkg-deb -c "$(realpath "$build_dir")"/package/lanque_*.deb | awk '{print $6}' |
    sed 's|^\./||' | grep -v '/$' | sort >"$staging/packaged.txt"
diff -u "$staging/installed.txt" "$staging/packaged.txt"
echo "package checks passed"
