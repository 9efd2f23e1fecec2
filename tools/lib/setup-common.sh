# shellcheck shell=bash
# Shared by the scripts in tools/: sourced, never run on its own.
# Installs what is missing, builds into build/, and starts private X servers.

set -euo pipefail

QUORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# What building and running the game needs, and no more: the play command builds only the game.
# The window asks Xlib's RandR for the primary monitor, which libsfml-dev does not pull in, and
# GLX whether the display can draw; the picture checks use zlib and stb_image's header.
# shellcheck disable=SC2034 # these lists are for the scripts that source this file
PLAY_PACKAGES=(build-essential cmake pkg-config libsfml-dev libopenal-dev libfontconfig-dev
    libx11-dev libxrandr-dev libgl-dev zlib1g-dev libstb-dev fonts-comic-neue)
# What CPack's Debian package needs on top of the game's build: dpkg-shlibdeps for the library
# dependencies, file, and strip-nondeterminism for the ar headers (cmake/CPackPostBuild.cmake).
# shellcheck disable=SC2034
DEB_PACKAGES=(dpkg-dev file strip-nondeterminism)
# What the tests need on top: the test and benchmark libraries, a headless X server, keys,
# screenshots, the close request, sound files, ALSA for a silent sound card under SFML 3, a real
# window manager and its close command, xrandr for monitors and xrdb for a scaled desktop's
# resources, a settings manager for its XSETTINGS, Xorg's dummy driver for two real outputs,
# GNOME's compositor and weston with Xwayland, and for the install test the desktop-file and
# AppStream validators, what CPack's Debian package needs to find its library dependencies, and
# Debian's package checker, psutil for the processes in a timeout's report and ss for their
# sockets. The releases, windows and reproducible stages install what they need on top
# themselves.
# shellcheck disable=SC2034
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils python3
    python3-xlib sox alsa-utils openbox wmctrl x11-xserver-utils xsettingsd xserver-xorg-core
    xserver-xorg-video-dummy mutter dbus xwayland weston desktop-file-utils appstream
    "${DEB_PACKAGES[@]}" lintian python3-psutil iproute2)

# KDE's compositor, for its test, only where the release's kwin_wayland can start in a container
# (QUORVANE_KDE_TESTS=1): Debian 12's carries the file capability cap_sys_resource, which
# containers such as CI's refuse, so there it would add some 180 MB for a test that skips.
# Debian 13's and testing's carry cap_sys_nice.
# shellcheck disable=SC2034
KDE_TEST_PACKAGES=(kwin-wayland kwin-style-breeze)

# What the lint stage checks with: the shell scripts' and the Python's checkers, and clang-format
# and clang-tidy at the version that the code is checked with, which only some releases' archives
# hold.
# shellcheck disable=SC2034
LINT_PACKAGES=(shellcheck pyflakes3)
# shellcheck disable=SC2034
FORMAT_PACKAGES=(clang-format-14 clang-tidy-14)
# Where the archive has no version 14, the release's own, which the lint stage runs where it is
# a version known to agree with the tree (tools/test.sh).
# shellcheck disable=SC2034
RELEASE_FORMAT_PACKAGES=(clang-format clang-tidy)

# The windows stage's: the harness's X tools and Python modules, the font that stands in for
# Comic Sans MS, and a Linux libogg.a, which the notices script must tell from the Windows one; Wine itself comes
# where the release's archive has it.
# shellcheck disable=SC2034
WINE_PACKAGES=(xvfb xdotool imagemagick x11-utils python3 python3-xlib python3-psutil sox
    fonts-comic-neue libogg-dev)

# The reproducible stage's: git for the clones, Debian's reprotest with faketime and disorderfs
# for its time and file-order variations, sudo for its user variation, and diffoscope for the
# report.
# shellcheck disable=SC2034
REPRODUCIBLE_PACKAGES=(git reprotest faketime disorderfs diffoscope-minimal sudo)

# The fuzz stage's compiler: clang, with its libFuzzer and sanitizer runtimes; zlib and
# stb_image's header, which the picture checks use; ImageMagick, which writes a real JPEG seed.
# shellcheck disable=SC2034
FUZZ_PACKAGES=(clang libclang-rt-dev zlib1g-dev libstb-dev imagemagick)

log() { printf '==> %s\n' "$*" >&2; }


as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# The first line of a command's output. The whole output is read first: under pipefail a pipe
# into head fails now and then, when head leaves before the command has written everything.
first_line() {
    local output
    output=$("$@")
    printf '%s\n' "${output%%$'\n'*}"
}

missing_packages() {
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        if [ "$status" != "install ok installed" ]; then
            printf '%s\n' "$package"
        fi
    done
}

APT_LOCK_SECONDS=1200

# apt waits up to twenty minutes for the package lock that another apt holds, such as a fresh
# desktop's unattended upgrades or another stage of the test command that installs beside it,
# instead of failing at once.
apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$APT_LOCK_SECONDS "$@"
}

# apt does not wait for the lock of the package lists that update takes, so this waits for it.
apt_update() {
    local errors waited=0
    errors=$(mktemp)
    until apt_get update 2>"$errors"; do
        if ! grep -q 'Could not get lock' "$errors" || [ "$waited" -ge "$APT_LOCK_SECONDS" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            return 1
        fi
        log "waiting for another apt to let go of the package lists"
        sleep 5
        waited=$((waited + 5))
    done
    cat "$errors" >&2
    rm -f "$errors"
}

# Quick when everything is there: apt is only asked when dpkg lacks a package.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    log "installing ${missing[*]}"
    apt_update
    apt_get install -y --no-install-recommends "${missing[@]}"
}

# The same for packages that a release's archive may lack; those it lacks are left out.
ensure_packages_if_available() {
    local missing package available=() candidate
    mapfile -t missing < <(missing_packages "$@")
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    apt_update
    for package in "${missing[@]}"; do
        candidate=$(apt-cache policy "$package" 2>/dev/null || true)
        if [[ $candidate == *"Candidate: (none)"* ]] || [ -z "$candidate" ]; then
            log "the archive has no $package"
        else
            available+=("$package")
        fi
    done
    if [ "${#available[@]}" -gt 0 ]; then
        log "installing ${available[*]}"
        apt_get install -y --no-install-recommends "${available[@]}"
    fi
}

build_jobs() {
    local cores
    cores=$(nproc)
    if [ "$cores" -gt 8 ]; then
        cores=8
    fi
    printf '%s\n' "$cores"
}

# Configures with a preset of CMakePresets.json and builds its build preset of the same name,
# in build/<preset>. Extra arguments go to the configure step.
build_preset() {
    local preset=$1
    shift
    log "building the $preset preset into $QUORVANE_ROOT/build/$preset"
    (cd "$QUORVANE_ROOT" && cmake --preset "$preset" "$@" &&
        cmake --build --preset "$preset" -j "$(build_jobs)")
}

# Runs a command under a private Xvfb: the harness's launcher, which the end-to-end tests use
# for theirs. It needs Debian's python3 with python3-xlib, which the test packages hold.
under_xvfb() {
    PYTHONPATH="$QUORVANE_ROOT/tests" /usr/bin/python3 -m quorvane_harness.under_xvfb "$@"
}

# Runs ctest with a test preset under a private Xvfb: the unit tests need a display even to
# make a texture, and the end-to-end tests start their own servers beside it.
test_preset() {
    local preset=$1
    shift
    (cd "$QUORVANE_ROOT" && under_xvfb ctest --preset "$preset" -j "$(build_jobs)" "$@")
}
