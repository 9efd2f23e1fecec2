#!/usr/bin/env bash
# Builds and tests the game on the newer Debian releases, each with its own packages. For every
# release in RELEASES it mounts a fresh copy of a root that mmdebstrap made with the packages
# that the test command installs, copies the sources in, and runs the test command's install,
# build, ctest and reproducible stages inside, with the release test preset: the game builds
# against that release's SFML and compiler, the unit tests, the package test (its lintian and
# appstreamcli) and the end-to-end rows that its SFML, mutter, KWin and weston can change run
# there, and its reprotest rebuilds the Debian package bit for bit. In the releases of
# WINE_RELEASES the release's own Wine then runs the Windows release's screens rows, with the
# zip that this machine cross-builds. Codenames given as arguments test only those releases.
# tools/test.sh runs it as one of its stages.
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
# The stages of the test command that belong inside a root; the sanitizers, the fuzzers, lint
# and the Windows build stay on the machine, so the reproducible stage checks only the Debian
# package there.
ROOT_STAGES=(install build ctest reproducible)
ROOTS=$CACHE_ROOT/roots
# A root is made afresh after a week, so that its packages stay close to the archive's, and
# whenever the packages it must hold change.
ROOT_MAX_AGE_DAYS=7
# Each root's builds and end-to-end rows get this many cores of their own where the stage has
# them for every root; with fewer, the roots are tested one after the other on all of them.
CORES_PER_ROOT=4

ROOT=
MOUNTS=()

# What a release's root holds besides its minimal base: every package that the root's stages
# would install, so that they find them there.
root_packages() {
    local codename=$1
    printf '%s\n' "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${REPRODUCIBLE_PACKAGES[@]}"
    if [[ " ${KDE_RELEASES[*]} " == *" $codename "* ]]; then
        printf '%s\n' "${KDE_TEST_PACKAGES[@]}"
    fi
    if [[ " ${WINE_RELEASES[*]} " == *" $codename "* ]]; then
        printf '%s\n' "${WINE_PACKAGES[@]}" wine wine64
    fi
}

# The release's root, made by mmdebstrap where it is missing, a week old, or was made for other
# packages: a folder (LOWER) that each run mounts read-only under a fresh writable layer. Holds
# the root's lock shared on descriptor 8 from here on, so that no other run replaces it while it
# is in use.
LOWER=
prepared_root() {
    local codename=$1 packages key folder
    packages=$(root_packages "$codename" | sort -u | tr '\n' ' ')
    key=$(printf '%s %s\n' "$codename" "$packages" | sha256sum | cut -c 1-12)
    folder=$ROOTS/$codename-$key
    exec 8>"$ROOTS/$codename.lock"
    flock -x 8
    if [ -z "$(find "$folder/etc/os-release" -mtime "-$ROOT_MAX_AGE_DAYS" 2>/dev/null)" ]; then
        rm -rf "$folder" "$folder.part" "$ROOTS/$codename"-????????????
        log "making a $codename root from $MIRROR with mmdebstrap"
        # The archive reached from here may be a copy whose Release files of testing and
        # unstable have expired; only this root's apt is told to take them all the same.
        # shellcheck disable=SC2086 # one package a word
        if ! mmdebstrap --variant=minbase --format=directory --include="${packages// /,}" \
            --aptopt='Acquire::Check-Valid-Until "false"' \
            "$codename" "$folder.part" "$MIRROR" >"$folder.log" 2>&1; then
            tail -n 20 "$folder.log" >&2
            log "mmdebstrap failed; the whole log is $folder.log"
            rm -rf "$folder.part"
            return 1
        fi
        mv "$folder.part" "$folder"
        rm -f "$folder.log"
    fi
    flock -s 8
    LOWER=$folder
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
# deletes the root's writable layer only once nothing is mounted inside it any more.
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
    if mounted_under "$ROOT" || mountpoint -q "$ROOT"; then
        log "something is still mounted under $ROOT; it stays there"
    else
        rm -rf "$ROOT" "$ROOT.layer"
    fi
    ROOT=
}

in_root() {
    chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# Waits for the Windows build that the Wine rows take: the windows stage's, where the test
# command runs both stages (QUORVANE_WINDOWS_BUILD_SIGNAL), else the one made before the roots.
windows_build_ready() {
    if [ -z "${QUORVANE_WINDOWS_BUILD_SIGNAL:-}" ]; then
        return 0
    fi
    if ! [ -s "$QUORVANE_WINDOWS_BUILD_SIGNAL" ]; then
        log "waiting for the windows stage's Windows build"
    fi
    while ! [ -s "$QUORVANE_WINDOWS_BUILD_SIGNAL" ]; do
        sleep 5
    done
    if [ "$(cat "$QUORVANE_WINDOWS_BUILD_SIGNAL")" != built ]; then
        log "the windows stage made no Windows build, so the Wine rows cannot run"
        return 1
    fi
}

test_release() {
    local codename=$1 name=$2
    local started=$SECONDS
    trap leave_root EXIT
    trap 'exit 130' INT TERM
    prepared_root "$codename"
    ROOT=$(mktemp -d "$ROOTS/$codename.XXXXXX")
    log "$name ($codename): a fresh copy of $LOWER at $ROOT"
    # The writable layer lies beside the root on the same file system, as overlayfs needs.
    mkdir -p "$ROOT.layer/upper" "$ROOT.layer/work"
    mount -t overlay overlay \
        -o "lowerdir=$LOWER,upperdir=$ROOT.layer/upper,workdir=$ROOT.layer/work" "$ROOT"
    MOUNTS+=("$ROOT")
    # The folder came from mktemp, 700; other users in the root, such as the reproducible
    # stage's build as nobody, need to reach its files. A minimal root has no /etc/mtab, which
    # FUSE's fusermount reads to unmount the stage's disorderfs.
    chmod 755 "$ROOT"
    ln -sfn ../proc/self/mounts "$ROOT/etc/mtab"
    cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
    mount_into_root dev --bind /dev
    mount_into_root dev/pts --bind /dev/pts
    mount_into_root dev/shm -t tmpfs -o mode=1777 tmpfs
    mount_into_root proc -t proc proc
    mount_into_root sys -t sysfs sysfs
    # X servers in the root and on the machine share the abstract sockets of the one network
    # namespace, but find a free display number by the lock files in /tmp; with a /tmp of its
    # own, the root's mutter took a number that a server on the machine held and aborted
    # ("Failed to bind to /tmp/.X11-unix/X57: Address already in use").
    mount_into_root tmp --bind /tmp
    mkdir -p "$ROOT/root/quorvane"
    tar -C "$QUORVANE_ROOT" --exclude=./.git --exclude='./build*' --exclude=./Assets -cf - . |
        tar -C "$ROOT/root/quorvane" -xf -
    local kde=0
    [[ " ${KDE_RELEASES[*]} " == *" $codename "* ]] && kde=1
    in_root QUORVANE_KDE_TESTS=$kde QUORVANE_REPRODUCIBLE_PARTS=deb QUORVANE_CTEST_PRESET=release \
        bash /root/quorvane/tools/test.sh "${ROOT_STAGES[@]}"
    local sfml compiler cmake_version
    # shellcheck disable=SC2016 # dpkg-query's own field syntax, not the shell's
    sfml=$(in_root dpkg-query -W -f='${Version}' libsfml-dev)
    compiler=$(first_line in_root c++ --version)
    cmake_version=$(first_line in_root cmake --version)
    if [[ " ${WINE_RELEASES[*]} " == *" $codename "* ]]; then
        windows_build_ready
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

# The roots side by side, each on cores of its own and its log printed whole when it ends, where
# the stage has CORES_PER_ROOT cores for each; else one after the other, the output as it comes.
test_roots() {
    local cpus=() list range
    list=$(awk '$1 == "Cpus_allowed_list:" { print $2 }' /proc/self/status)
    for range in ${list//,/ }; do
        mapfile -t -O "${#cpus[@]}" cpus < <(seq "${range%-*}" "${range#*-}")
    done
    if [ "$#" -lt 2 ] || [ "${#cpus[@]}" -lt $(($# * CORES_PER_ROOT)) ]; then
        local entry
        for entry in "$@"; do
            (test_release "${entry%% *}" "${entry#* }")
        done
        return 0
    fi
    local share=$((${#cpus[@]} / $#)) index=0 entry pids=() logs=() names=() failed=0 set
    for entry in "$@"; do
        names+=("${entry#* }")
        set=$(printf '%s,' "${cpus[@]:index * share:share}")
        logs+=("$(mktemp --suffix=".${entry%% *}.log")")
        log "${entry#* } on cores ${set%,}; its log is ${logs[-1]}"
        (
            taskset -p -c "${set%,}" "$BASHPID" >/dev/null
            test_release "${entry%% *}" "${entry#* }"
        ) >"${logs[-1]}" 2>&1 &
        pids+=("$!")
        index=$((index + 1))
    done
    trap 'kill -TERM "${pids[@]}" 2>/dev/null; exit 130' INT TERM
    for index in "${!pids[@]}"; do
        if wait "${pids[index]}"; then
            log "$(tail -n 1 "${logs[index]}" | sed 's/^==> //')"
        else
            failed=1
            log "${names[index]} failed"
        fi
        log "its log:"
        sed 's/^/    /' "${logs[index]}" >&2
        rm -f "${logs[index]}"
    done
    return "$failed"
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
    # stay the caller's; where the test command runs the windows stage too, that stage builds it.
    if [ -z "${QUORVANE_WINDOWS_BUILD_SIGNAL:-}" ] && [ -z "${QUORVANE_WINDOWS_BUILT:-}" ] &&
        wine_rows_wanted "$@"; then
        "$QUORVANE_ROOT/tools/build-windows.sh" windows-dev
        export QUORVANE_WINDOWS_BUILT=1
    fi
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo --preserve-env bash "$0" "$@"
    fi
    require_mirror
    ensure_packages mmdebstrap debian-archive-keyring
    mkdir -p "$ROOTS"
    local chosen=()
    for entry in "${RELEASES[@]}"; do
        codename=${entry%% *}
        if [ "${#selected[@]}" -gt 0 ] && [[ " ${selected[*]} " != *" $codename "* ]]; then
            continue
        fi
        chosen+=("$entry")
    done
    test_roots "${chosen[@]}"
}

main "$@"
