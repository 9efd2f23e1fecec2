#!/usr/bin/env bash
# Builds and tests the game on the newer Debian releases, each with its own packages. For every
# release in RELEASES it unpacks a minimal root made with debootstrap, copies the sources in, and
# runs the test command's install, build, ctest and reproducible stages inside: that release's
# apt installs the packages that the README names, the game builds against its SFML and
# compiler, the unit, end-to-end and package tests run there, its lintian and appstreamcli
# included, and its reprotest rebuilds the Debian package bit for bit. In the releases of
# WINE_RELEASES the release's own Wine then runs the Windows release's screens rows, with the
# zip that this machine cross-builds first. Codenames given as arguments test only those
# releases. tools/test.sh runs it as one of its stages.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"
source "$QUORVANE_ROOT/tools/lib/cache.sh"
source "$QUORVANE_ROOT/tools/lib/debian-sources.sh"

# Codename, and the name players know the release by. Debian 12 is tested on the machine itself.
RELEASES=(
    "trixie Debian 13"
    "testing Debian testing"
)
# The releases whose kwin_wayland starts here, so that their roots install KDE's compositor.
KDE_RELEASES=(trixie testing)
# The releases whose own Wine runs the Windows release's screens rows, with the zip that this
# machine cross-builds: Debian 13's Wine 10 scales a program that is not aware of the display's
# scale as Windows does, where Debian 12's Wine 8 makes every program aware.
WINE_RELEASES=(trixie)
WINDOWS_BUILD=$QUORVANE_ROOT/build/windows-dev
# The stages of the test command that belong inside a root; the sanitizers and the Windows
# build stay on the machine, so the reproducible stage checks only the Debian package there.
ROOT_STAGES=(install build ctest reproducible)
ROOTS=$CACHE_ROOT/roots
# A minimal root is made afresh after a week, so that its packages stay close to the archive's.
ROOT_MAX_AGE_DAYS=7

ROOT=
MOUNTS=()

# Where the release's minimal root is kept as a tarball, made or remade when it is missing or
# a week old.
root_tarball() {
    local codename=$1
    local tarball=$ROOTS/$codename-minbase.tar.gz
    if [ -n "$(find "$tarball" -mtime "-$ROOT_MAX_AGE_DAYS" 2>/dev/null)" ]; then
        printf '%s\n' "$tarball"
        return 0
    fi
    local fresh
    fresh=$(mktemp -d "$ROOTS/debootstrap-$codename.XXXXXX")
    log "making a minimal $codename root from $MIRROR"
    if ! debootstrap --variant=minbase "$codename" "$fresh" "$MIRROR" >"$fresh.log" 2>&1; then
        tail -n 20 "$fresh.log" >&2
        log "debootstrap failed; the whole log is $fresh.log"
        return 1
    fi
    # The archive reached from here may be a copy whose Release files of testing and unstable
    # have expired; only this root's apt is told to take them all the same.
    echo 'Acquire::Check-Valid-Until "false";' >"$fresh/etc/apt/apt.conf.d/99archive-copy"
    tar -C "$fresh" -czf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    rm -rf "$fresh" "$fresh.log"
    printf '%s\n' "$tarball"
}

mount_into_root() {
    local target=$ROOT/$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    MOUNTS+=("$target")
}

mounted_under() {
    local folder=$1 target
    while read -r _ target _; do
        case $target in "$folder"/*) return 0 ;; esac
    done </proc/self/mounts
    return 1
}

# Runs on every exit: stops what still runs inside the root, unmounts in reverse order, and
# deletes the root only once nothing is mounted inside it any more.
leave_root() {
    if [ -z "$ROOT" ]; then
        return 0
    fi
    local process
    for process in /proc/[0-9]*; do
        if [ "$(readlink "$process/root" 2>/dev/null)" = "$ROOT" ]; then
            kill -KILL "${process#/proc/}" 2>/dev/null || true
        fi
    done
    local index
    for ((index = ${#MOUNTS[@]} - 1; index >= 0; index--)); do
        umount "${MOUNTS[index]}" 2>/dev/null || umount --lazy "${MOUNTS[index]}" || true
    done
    MOUNTS=()
    if mounted_under "$ROOT"; then
        log "something is still mounted under $ROOT; it stays there"
    else
        rm -rf "$ROOT"
    fi
    ROOT=
}

in_root() {
    chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

test_release() {
    local codename=$1 name=$2
    local started=$SECONDS tarball
    tarball=$(root_tarball "$codename")
    ROOT=$(mktemp -d "$ROOTS/$codename.XXXXXX")
    log "$name ($codename): unpacking a fresh root into $ROOT"
    tar -C "$ROOT" -xzf "$tarball"
    # The folder came from mktemp, 700; other users in the root, such as the reproducible
    # stage's build as nobody, need to reach its files. A minimal root has no /etc/mtab, which
    # FUSE's fusermount reads to unmount the stage's disorderfs.
    chmod 755 "$ROOT"
    ln -sfn ../proc/self/mounts "$ROOT/etc/mtab"
    cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
    mount_into_root dev --bind /dev
    mount_into_root dev/pts --bind /dev/pts
    mount_into_root dev/shm -t tmpfs tmpfs
    mount_into_root proc -t proc proc
    mount_into_root sys -t sysfs sysfs
    # X servers in the root and on the machine share the abstract sockets of the one network
    # namespace, but find a free display number by the lock files in /tmp; with a /tmp of its
    # own, the root's mutter took a number that a server on the machine held and aborted
    # ("Failed to bind to /tmp/.X11-unix/X57: Address already in use").
    mount_into_root tmp --bind /tmp
    # Downloaded packages are kept between runs, so a second run fetches only what changed.
    mkdir -p "$ROOTS/apt-archives-$codename"
    mount_into_root var/cache/apt/archives --bind "$ROOTS/apt-archives-$codename"
    mkdir -p "$ROOT/root/quorvane"
    tar -C "$QUORVANE_ROOT" --exclude=./.git --exclude='./build*' --exclude=./Assets -cf - . |
        tar -C "$ROOT/root/quorvane" -xf -
    local kde=0
    [[ " ${KDE_RELEASES[*]} " == *" $codename "* ]] && kde=1
    in_root QUORVANE_KDE_TESTS=$kde QUORVANE_REPRODUCIBLE_PARTS=deb \
        bash /root/quorvane/tools/test.sh "${ROOT_STAGES[@]}"
    local sfml compiler cmake_version
    # shellcheck disable=SC2016 # dpkg-query's own field syntax, not the shell's
    sfml=$(in_root dpkg-query -W -f='${Version}' libsfml-dev)
    compiler=$(first_line in_root c++ --version)
    cmake_version=$(first_line in_root cmake --version)
    if [[ " ${WINE_RELEASES[*]} " == *" $codename "* ]]; then
        mkdir -p "$ROOT/root/windows"
        cp "$WINDOWS_BUILD"/quorvane-*-win64.zip "$WINDOWS_BUILD/quorvane-facts.json" \
            "$WINDOWS_BUILD/tests/wine/quorvane_window_rects.exe" \
            "$WINDOWS_BUILD/tests/wine/quorvane_exit_code.exe" \
            "$WINDOWS_BUILD/tests/quorvane_tests.exe" "$ROOT/root/windows/"
        in_root bash /root/quorvane/tools/test-windows.sh screens /root/windows
    fi
    leave_root
    log "$name ($codename) passed in $((SECONDS - started)) s: SFML $sfml, $compiler, $cmake_version"
}

# Whether the run tests a release of WINE_RELEASES: every release where none is named.
wine_rows_wanted() {
    local codename
    for codename in "${WINE_RELEASES[@]}"; do
        if [ "$#" -eq 0 ] || [[ " $* " == *" $codename "* ]]; then
            return 0
        fi
    done
    return 1
}

main() {
    local selected=("$@")
    local entry codename found
    for codename in "${selected[@]}"; do
        found=false
        for entry in "${RELEASES[@]}"; do
            [ "${entry%% *}" = "$codename" ] && found=true
        done
        if [ "$found" = false ]; then
            log "no release '$codename'; the releases are: ${RELEASES[*]%% *}"
            exit 2
        fi
    done
    # Built by the caller before the roots need root, so that the build folder and the cache
    # stay the caller's; the windows stage then finds it built.
    if [ -z "${QUORVANE_WINDOWS_BUILT:-}" ] && wine_rows_wanted "$@"; then
        "$QUORVANE_ROOT/tools/build-windows.sh" windows-dev
        export QUORVANE_WINDOWS_BUILT=1
    fi
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo --preserve-env bash "$0" "$@"
    fi
    require_mirror
    ensure_packages debootstrap debian-archive-keyring
    mkdir -p "$ROOTS"
    lock_cache
    trap leave_root EXIT
    trap 'exit 130' INT TERM
    for entry in "${RELEASES[@]}"; do
        codename=${entry%% *}
        if [ "${#selected[@]}" -gt 0 ] && [[ " ${selected[*]} " != *" $codename "* ]]; then
            continue
        fi
        test_release "$codename" "${entry#* }"
    done
}

main "$@"
