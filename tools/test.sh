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

# The code's own rules that no compiler checks, each a function lint_NAME named in LINT_CHECKS;
# every check runs, and the stage fails if any found something. A new checker is one more
# function and one more name.
LINT_CHECKS=(format tidy shell python)

stage_lint() {
    ensure_packages "${LINT_PACKAGES[@]}"
    ensure_packages_if_available "${FORMAT_PACKAGES[@]}"
    local check failed=()
    for check in "${LINT_CHECKS[@]}"; do
        log "lint: $check"
        "lint_$check" || failed+=("$check")
    done
    if [ "${#failed[@]}" -gt 0 ]; then
        log "lint found faults: ${failed[*]}"
        return 1
    fi
}

# Every C++ file as the root's .clang-format lays it out. Other clang-format versions break lines
# differently, so only clang-format 14 checks, where the release's archive has it.
lint_format() {
    if ! command -v clang-format-14 >/dev/null; then
        log "this release's archive has no clang-format 14: the C++ layout is not checked here"
        return 0
    fi
    local files
    mapfile -t files < <(cd "$QUORVANE_ROOT" &&
        find src art tests bench \( -name '*.cpp' -o -name '*.h' \) -print | sort)
    (cd "$QUORVANE_ROOT" && clang-format-14 --dry-run -Werror "${files[@]}")
}

# The game's and the asset generator's code under the root's .clang-tidy, built by the tidy preset
# with every finding an error. Each clang-tidy release adds checks to the families the
# configuration names, so only clang-tidy 14 checks, where the release's archive has it.
lint_tidy() {
    if ! command -v clang-tidy-14 >/dev/null; then
        log "this release's archive has no clang-tidy 14: the code is not checked by it here"
        return 0
    fi
    build_preset tidy -DQUORVANE_CLANG_TIDY_PROGRAM="$(command -v clang-tidy-14)"
}

# The shell scripts of tools/ and packaging/ and CI's entry point, the sourced files followed.
lint_shell() {
    local files
    mapfile -t files < <(cd "$QUORVANE_ROOT" &&
        find tools packaging \( -name '*.sh' -o -name '*.sh.in' \) -print | sort)
    (cd "$QUORVANE_ROOT" && shellcheck -x -P SCRIPTDIR .ci/run "${files[@]}")
}

lint_python() {
    local files
    mapfile -t files < <(cd "$QUORVANE_ROOT" &&
        find tests tools packaging bench -name '*.py' -print | sort)
    (cd "$QUORVANE_ROOT" && pyflakes3 "${files[@]}")
}

stage_ctest() {
    test_preset dev
}

# The unit tests once more, built with the address, leak and undefined-behaviour sanitizers.
stage_sanitized() {
    "$QUORVANE_ROOT/tools/test-sanitized.sh"
}

# The parsers of outside data, each fuzzed for a minute with libFuzzer and the sanitizers.
stage_fuzz() {
    "$QUORVANE_ROOT/tools/test-fuzz.sh"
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

STAGES=(install build lint ctest sanitized fuzz releases windows reproducible)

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
