#!/usr/bin/env bash
# Rebuilds both release files and checks that they come out bit for bit the same; tools/test.sh
# runs it as its reproducible stage. Everything is built from fresh clones of the last commit, so
# nothing of the work tree's own builds or uncommitted changes comes in.
#
# - The Debian package: Debian's reprotest builds it twice as tools/install.sh does, the second
#   time with every variation of its own that this machine can run (docs/TESTING.md lists them),
#   and compares the two with diffoscope, whose report it prints when they differ.
# - The Windows zip: tools/build-windows.sh builds it in two clones in folders of different names
#   and depths, the second later, under another time zone, umask and locale and with one job.
#   The two zips' sha256 sums must be equal, and so must the files that the build generates (the
#   Assets, the window icon's source, the facts file and the notices); where anything differs,
#   diffoscope's report goes into the log.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

# What is checked: the Debian package (deb), the Windows zip (zip), or both. The roots of
# tools/test-releases.sh check only the package, since the Windows build stays on the machine.
PARTS=${QUORVANE_REPRODUCIBLE_PARTS:-deb zip}
for part in $PARTS; do
    if [ "$part" != deb ] && [ "$part" != zip ]; then
        log "QUORVANE_REPRODUCIBLE_PARTS names deb and zip, not '$part'"
        exit 2
    fi
done

# tools/install.sh's package commands, with as many jobs as the build may use: reprotest's
# num_cpus variation changes that number.
# shellcheck disable=SC2016 # expanded by the build's own shell
DEB_BUILD='cmake --preset play >/dev/null && cmake --build --preset play -j "$(nproc)" >/dev/null'
DEB_BUILD+=' && cpack --preset deb'

# The files that the Windows build generates, compared between the two clones.
GENERATED=(Assets generated/WindowIcon.cpp quorvane-facts.json THIRD-PARTY-NOTICES.txt)

WORK=

clean_up() {
    if [ -n "$WORK" ]; then
        rm -rf "$WORK"
    fi
}

# A clone of the last commit in a folder of its own. Outside a git checkout, as in the roots of
# tools/test-releases.sh, a copy of the tree without its builds, as a source tarball would be.
clone_into() {
    local folder=$1
    mkdir -p "$(dirname "$folder")"
    if [ -n "$COMMIT" ]; then
        git clone --quiet --no-hardlinks "$QUORVANE_ROOT" "$folder"
        git -C "$folder" checkout --quiet --detach "$COMMIT"
    else
        mkdir "$folder"
        tar -C "$QUORVANE_ROOT" --exclude='./build*' --exclude=./Assets -cf - . |
            tar -C "$folder" -xf -
    fi
}

# The variations that reprotest may use here, each that this machine cannot run left out with
# the reason.
reprotest_variations() {
    local variations=+all
    if [ "$(id -u)" -ne 0 ]; then
        log "not root: reprotest varies neither the user and group nor the host and domain names," \
            "which need sudo without a password"
        variations+=,-user_group,-domain_host
    else
        # The build runs as nobody, and in a UTS namespace of its own for the host names.
        if sudo -n -u nobody true 2>/dev/null; then
            variations+=",user_group.available+=nobody:nogroup"
        else
            log "nobody cannot run programs here: reprotest leaves the user and group alone"
            variations+=,-user_group
        fi
        variations+=,domain_host.use_sudo=1
        if ! unshare --uts true 2>/dev/null; then
            log "no UTS namespace here: reprotest leaves the host and domain names alone"
            variations+=,-domain_host
        fi
    fi
    local mount_test
    mount_test=$(mktemp -d)
    mkdir "$mount_test/from" "$mount_test/to"
    if ! disorderfs --shuffle-dirents=yes "$mount_test/from" "$mount_test/to" >/dev/null 2>&1; then
        log "disorderfs cannot mount here (FUSE): reprotest keeps the file system's own order"
        variations+=,-fileordering
    elif ! fusermount -u "$mount_test/to" 2>/dev/null; then
        umount "$mount_test/to" 2>/dev/null || true
        log "fusermount cannot unmount here (no /etc/mtab?): reprotest keeps the file system's" \
            "own order"
        variations+=,-fileordering
    fi
    rm -rf "$mount_test"
    printf '%s\n' "$variations"
}

# reprotest 0.7.23 (Debian 12) calls `sudo -h localhost COMMAND`, which sudo 1.9 refuses ("a
# remote host may only be specified when listing privileges"); a sudo that drops the host goes
# first on its PATH wherever the real one refuses it.
sudo_for_reprotest() {
    if sudo -n -h localhost true 2>/dev/null; then
        return 0
    fi
    local shim=$WORK/sudo-shim
    mkdir -p "$shim"
    cat >"$shim/sudo" <<EOF
#!/bin/sh
if [ "\$1" = -h ] && [ "\$2" = localhost ]; then
    shift 2
fi
exec $(command -v sudo) "\$@"
EOF
    chmod +x "$shim/sudo"
    PATH=$shim:$PATH
}

# reprotest's time variation runs the build under faketime, which keeps its clock in a POSIX
# semaphore under /dev/shm; where /dev/shm is no tmpfs that every user may write, as in a Debian
# root that got /dev by a plain bind mount, faketime fails, and with it the second build. The
# check runs faketime first as each user that the builds run as.
check_faketime() {
    local variations=$1 users=("$(id -un)") user output run_as=()
    if [[ $variations != *-user_group* ]]; then
        users+=(nobody)
    fi
    for user in "${users[@]}"; do
        if [ "$user" != "$(id -un)" ]; then
            run_as=(sudo -n -u "$user")
        fi
        if output=$("${run_as[@]}" faketime '+1 day' true 2>&1); then
            continue
        fi
        log "faketime fails as $user: $output"
        # A devtmpfs reports the same file system type as a tmpfs, so the mount point tells.
        if ! mountpoint -q /dev/shm; then
            log "/dev/shm is a plain folder here, no tmpfs of its own; in a Debian root, mount" \
                "one first: mount -t tmpfs -o mode=1777 tmpfs ROOT/dev/shm (or bind /dev with" \
                "--rbind)"
        fi
        return 1
    done
}

check_deb() {
    local source=$WORK/deb-source
    clone_into "$source" || return 1
    local variations
    variations=$(reprotest_variations)
    if [[ $variations != *-user_group* ]]; then
        sudo_for_reprotest
    fi
    check_faketime "$variations" || return 1
    log "reprotest on the Debian package, variations $variations"
    local started=$SECONDS
    if ! (cd "$source" && reprotest --verbosity 1 --store-dir "$WORK/deb-artifacts" \
        --variations="$variations" -c "$DEB_BUILD" . 'build/play/*.deb'); then
        log "the two builds of the Debian package differ, or one failed (reprotest's log above)"
        return 1
    fi
    log "the Debian package rebuilt bit for bit under reprotest in $((SECONDS - started)) s"
}

# One Windows build in a fresh clone in FOLDER, under the umask MASK, its command after PREFIX
# (such as env and its settings).
build_zip() {
    local folder=$1 mask=$2
    shift 2
    clone_into "$folder" || return 1
    log "building the Windows zip in $folder"
    if ! (umask "$mask" && cd "$folder" && "$@" bash tools/build-windows.sh windows) \
        >"$folder.log" 2>&1; then
        tail -n 40 "$folder.log" >&2
        return 1
    fi
}

# diffoscope's report of two files or folders, in the log.
report_difference() {
    log "$1 and $2 differ; diffoscope's report:"
    diffoscope --text - "$1" "$2" || true
}

# The second build comes later by the first one's time. Both use the libraries of the one cache,
# whose source lists apt must still take as current: a faked clock would make them expired.
check_zip() {
    local first=$WORK/one/quorvane second=$WORK/second/folder/deeper/quorvane-again
    build_zip "$first" 022 env TZ=UTC || return 1
    # One core for the second, so that it builds with one job where the first had several.
    local cpus
    cpus=$(awk '$1 == "Cpus_allowed_list:" { print $2 }' /proc/self/status)
    build_zip "$second" 002 env TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 taskset -c "${cpus%%[-,]*}" ||
        return 1
    local zips=("$first"/build/windows/quorvane-*-win64.zip
        "$second"/build/windows/quorvane-*-win64.zip)
    local sums=()
    local file
    for file in "${zips[@]}"; do
        sums+=("$(sha256sum "$file" | cut -d ' ' -f 1)")
        log "sha256 ${sums[-1]} ${file#"$WORK"/}"
    done
    local failed=0
    if [ "${sums[0]}" != "${sums[1]}" ]; then
        report_difference "${zips[@]}"
        failed=1
    fi
    local generated
    for generated in "${GENERATED[@]}"; do
        if ! diff -r -q "$first/build/windows/$generated" "$second/build/windows/$generated" \
            >/dev/null; then
            report_difference "$first/build/windows/$generated" "$second/build/windows/$generated"
            failed=1
        fi
    done
    if [ "$failed" -ne 0 ]; then
        log "the Windows builds of one commit differ"
        return 1
    fi
    log "the Windows zip and the files it is made from rebuilt bit for bit"
}

main() {
    ensure_packages "${REPRODUCIBLE_PACKAGES[@]}"
    COMMIT=
    if git -C "$QUORVANE_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        COMMIT=$(git -C "$QUORVANE_ROOT" rev-parse HEAD)
        if [ -n "$(git -C "$QUORVANE_ROOT" status --porcelain --untracked-files=no)" ]; then
            log "the work tree has uncommitted changes; this stage builds the last commit, $COMMIT"
        fi
    else
        log "$QUORVANE_ROOT is no git checkout: the builds take copies of it," \
            "dated by its changelog"
    fi
    WORK=$(mktemp -d /tmp/quorvane-reproducible.XXXXXX)
    trap clean_up EXIT
    # Each part runs, whatever the one before it found, so the log shows every difference. Under
    # `||` a failing command no longer ends a part, so each says itself where it failed.
    local started=$SECONDS part failed=()
    for part in $PARTS; do
        "check_$part" || failed+=("$part")
    done
    if [ "${#failed[@]}" -gt 0 ]; then
        log "not reproducible: ${failed[*]}"
        return 1
    fi
    log "rebuilt bit for bit ($PARTS) in $((SECONDS - started)) s on $(nproc) cores"
}

main "$@"
