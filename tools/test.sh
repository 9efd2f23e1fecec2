#!/usr/bin/env bash
# Installs what the game and its tests need, builds, and runs every test. Each stage is a
# function; add a stage by writing one and naming it in STAGES.
source "$(dirname "${BASH_SOURCE[0]}")/setup-common.sh"

export ALSOFT_DRIVERS=null

stage_install() {
    ensure_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
}

stage_build() {
    build_game -DQUORVANE_TESTS=ON -DQUORVANE_BENCHMARKS=ON
}

# Unit tests need an X display even to make a texture; the end-to-end tests start their own.
# Runs ctest in the build folder given first, with the further arguments.
run_ctest() {
    local build=$1
    shift
    start_xvfb
    local log_file
    log_file=$(mktemp)
    local status=0
    ctest --test-dir "$build" --output-on-failure -j "$(build_jobs)" "$@" 2>&1 | tee "$log_file" ||
        status=$?
    # One connection in many fails right after the server is ready; that alone earns one rerun.
    if [ "$status" -ne 0 ] && grep -q 'Failed to open X11 display' "$log_file"; then
        log "rerunning the failed tests once: the X display could not be opened"
        status=0
        ctest --test-dir "$build" --output-on-failure --rerun-failed || status=$?
    fi
    rm -f "$log_file"
    stop_xvfb
    return "$status"
}

stage_ctest() {
    run_ctest "$QUORVANE_BUILD"
}

# The unit tests once more, built with the address, leak and undefined-behaviour sanitizers.
stage_sanitized() {
    "$QUORVANE_ROOT/tools/test-sanitized.sh"
}

# The unit and end-to-end tests against SFML 2.6.2, built from source into a cache. The package
# test stays with the Debian build: its package depends on Debian's SFML.
stage_sfml26() {
    "$QUORVANE_ROOT/tools/build-sfml26.sh"
    run_ctest "${QUORVANE_SFML26_BUILD:-$QUORVANE_ROOT/build-sfml26}" -LE package
}

# The Windows release and the unit tests for Windows, cross-built and run under Wine.
stage_windows() {
    "$QUORVANE_ROOT/tools/test-windows.sh"
}

STAGES=(stage_install stage_build stage_ctest stage_sanitized stage_sfml26 stage_windows)

trap stop_xvfb EXIT
for stage in "${STAGES[@]}"; do
    log "$stage"
    "$stage"
done
log "all stages passed"
