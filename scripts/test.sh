#!/usr/bin/env bash
# Sets up, builds and runs every test. Run as root (as CI does), it then runs
# the engine's and the desktop's tests again as an ordinary user, lanque-test,
# whom it makes if need be: as root the browser sandbox is off, and only an
# ordinary user's run shows it on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
if ((jobs > 4)); then jobs=4; fi
ctest --test-dir build --output-on-failure --parallel "$jobs"
if [ "$(id -u)" -ne 0 ]; then
    exit 0
fi

user=lanque-test
if ! id -u "$user" >/dev/null 2>&1; then
    echo "Making the ordinary user $user for the tests that must not run as root"
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi
# The user reaches the build through every folder above it (to pass, not to list).
folder=$(pwd)
while [ "$folder" != / ]; do
    if ! runuser -u "$user" -- test -x "$folder"; then
        echo "Letting $user pass through $folder"
        chmod o+x "$folder"
    fi
    folder=$(dirname "$folder")
done
# The browser's sandbox needs a user namespace of its own, which no ordinary
# user may make in a chroot or where the system forbids it.
if ! runuser -u "$user" -- unshare --user true 2>/dev/null; then
    echo "The engine's and the desktop's tests as $user are not run: this system lets no" \
        "ordinary user make a user namespace (a chroot, or a kernel that forbids it), which" \
        "the browser's sandbox needs."
    exit 0
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown "$user:" "$home"
mkdir -p build/Testing
chown -R "$user:" build/Testing
echo "The engine's and the desktop's tests as $user, with the browser sandbox on:"
runuser -u "$user" -- env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" XDG_RUNTIME_DIR="$home" \
    TMPDIR="$home" ctest --test-dir build --output-on-failure --parallel "$jobs" -L '^(engine|desktop)$'
