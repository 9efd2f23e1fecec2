#!/usr/bin/env bash
# Installs what the game and its tests need, builds, and runs every test. Each stage is a
# function; add a stage by writing one and naming it in STAGES. Stage names given as arguments
# run only those stages, in the order given (`tools/test.sh install build ctest`).
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

stage_install() {
    ensure_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    if [ "${QUORVANE_KDE_TESTS:-0}" = 1 ]; then
        ensure_packages "${KDE_TEST_PACKAGES[@]}"
    fi
}

stage_build() {
    build_preset dev
}

# The unit tests need an X display even to make a texture; the end-to-end tests start their own.
stage_ctest() {
    start_xvfb
    test_preset dev
    stop_xvfb
}

# The unit tests once more, built with the address, leak and undefined-behaviour sanitizers.
stage_sanitized() {
    "$QUORVANE_ROOT/tools/test-sanitized.sh"
}

# The newer Debian releases, each in a fresh minimal root with its own packages: its SFML, its
# compiler, and its lintian and appstreamcli for the package test.
stage_releases() {
    "$QUORVANE_ROOT/tools/test-releases.sh"
}

# The Windows release and the unit tests for Windows, cross-built and run under Wine.
stage_windows() {
    "$QUORVANE_ROOT/tools/test-windows.sh"
}

# The Debian package and the Windows zip, each built twice from clones of the last commit, under
# reprotest's variations and in two folders: bit for bit the same (tools/test-reproducible.sh).
stage_reproducible() {
    "$QUORVANE_ROOT/tools/test-reproducible.sh"
}

STAGES=(install build ctest sanitized releases windows reproducible)

if [ "$#" -gt 0 ]; then
    for stage in "$@"; do
        if ! declare -F "stage_$stage" >/dev/null; then
            log "no stage '$stage'; the stages are: ${STAGES[*]}"
            exit 2
        fi
    done
    STAGES=("$@")
fi

# Each stage's time, printed at the end of the run, whether it passed or stopped at a stage.
TIMES=()
STAGE_STARTED=
stage_time() {
    local took=$((SECONDS - STAGE_STARTED))
    TIMES+=("$(printf '%-12s %3d min %02d s%s' "$1" $((took / 60)) $((took % 60)) "$2")")
}
finish() {
    stop_xvfb
    if [ -n "$STAGE_STARTED" ]; then
        stage_time "$stage" " (failed)"
    fi
    if [ "${#TIMES[@]}" -gt 0 ]; then
        log "the stages' times:"
        printf '    %s\n' "${TIMES[@]}" >&2
    fi
}

trap finish EXIT
for stage in "${STAGES[@]}"; do
    log "stage $stage"
    STAGE_STARTED=$SECONDS
    "stage_$stage"
    stage_time "$stage" ""
    STAGE_STARTED=
done
log "the stages passed: ${STAGES[*]}"
