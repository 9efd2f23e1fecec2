#!/usr/bin/env bash
# Installs what the game and its tests need, builds, and runs every test. Each stage is a
# function; add a stage by writing one, naming it in STAGES and giving it its cores and what it
# runs after (STAGE_CORES, STAGE_AFTER). Stage names given as arguments run only those stages
# (`tools/test.sh install build ctest`). `tools/test.sh quick` is the quick tier: the build, the
# unit tests, the structure test, the format check and the end-to-end rows under openbox.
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

# The answer within minutes: the game, its unit tests and the facts that the harness reads built
# (not the benchmarks), the unit tests, the structure test and the rows under openbox that catch
# a misplaced window, and the C++ layout.
stage_quick() {
    stage_install
    log "building the game and its unit tests (the dev preset) into $QUORVANE_ROOT/build/dev"
    (cd "$QUORVANE_ROOT" && cmake --preset dev &&
        cmake --build --preset dev -j "$(build_jobs)" --target quorvane quorvane_tests facts)
    log "lint: format"
    ensure_format_tools
    lint_format
    test_preset quick
}

# The code's own rules that no compiler checks, each a function lint_NAME named in LINT_CHECKS;
# every check runs, and the stage fails if any found something. A new checker is one more
# function and one more name.
LINT_CHECKS=(format tidy shell python)

stage_lint() {
    ensure_packages "${LINT_PACKAGES[@]}"
    ensure_format_tools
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

# The code is formatted and checked with clang-format and clang-tidy 14. Other versions break
# lines differently and add checks to the families that .clang-tidy names, so a release without
# version 14 (Debian 13 has 19, testing 21) runs its own only at a version known to agree with
# the tree: clang-format 19 and 21 lay it out as 14 does, and clang-tidy 19 and 21 do with the
# checks that came after 14 left out, which the tree is not held to (enum sizes, std::endl,
# optional access that they cannot follow, and 21's array bounds, which misread a throw's
# count).
AGREEING_VERSIONS=(19 21)
TIDY_CHECKS_AFTER_14=-performance-enum-size,-performance-avoid-endl
TIDY_CHECKS_AFTER_14+=,-bugprone-unchecked-optional-access,-clang-analyzer-security.ArrayBound

ensure_format_tools() {
    ensure_packages_if_available "${FORMAT_PACKAGES[@]}"
    if ! command -v clang-format-14 >/dev/null || ! command -v clang-tidy-14 >/dev/null; then
        ensure_packages_if_available "${RELEASE_FORMAT_PACKAGES[@]}"
    fi
}

# The tool of that name to check with: version 14, else the release's own where its version
# agrees with the tree; nothing, and a line that says why, where neither is here.
checking_tool() {
    local tool=$1 version
    if command -v "$tool-14" >/dev/null; then
        command -v "$tool-14"
        return 0
    fi
    if command -v "$tool" >/dev/null; then
        version=$("$tool" --version)
        version=$(sed -n 's/.* version \([0-9]*\)\..*/\1/p' <<<"$version")
        if [[ " ${AGREEING_VERSIONS[*]} " == *" ${version%%$'\n'*} "* ]]; then
            command -v "$tool"
            return 0
        fi
        log "$tool ${version%%$'\n'*} is not known to agree with $tool 14 on this tree"
    fi
    log "no $tool 14 here, nor a version that agrees with it: this check does not run here"
}

# Every C++ file as the root's .clang-format lays it out.
lint_format() {
    local program files
    program=$(checking_tool clang-format)
    [ -n "$program" ] || return 0
    mapfile -t files < <(cd "$QUORVANE_ROOT" &&
        find src art tests bench \( -name '*.cpp' -o -name '*.h' \) -print | sort)
    (cd "$QUORVANE_ROOT" && "$program" --dry-run -Werror "${files[@]}")
}

# The game's and the asset generator's code under the root's .clang-tidy, built by the tidy preset
# with every finding an error.
lint_tidy() {
    local program
    program=$(checking_tool clang-tidy)
    [ -n "$program" ] || return 0
    if [[ $program != *-14 ]]; then
        program+=";--checks=$TIDY_CHECKS_AFTER_14"
    fi
    build_preset tidy -DQUORVANE_CLANG_TIDY_PROGRAM="$program"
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

# Every test of the dev build; in the nested roots of the releases stage only those that the
# release can change (QUORVANE_CTEST_PRESET=release).
stage_ctest() {
    test_preset "${QUORVANE_CTEST_PRESET:-dev}"
}

# The unit tests once more, built with the address, leak and undefined-behaviour sanitizers.
stage_sanitized() {
    "$QUORVANE_ROOT/tools/test-sanitized.sh"
}

# The parsers of outside data, each fuzzed for a minute with libFuzzer and the sanitizers.
stage_fuzz() {
    "$QUORVANE_ROOT/tools/test-fuzz.sh"
}

# The newer Debian releases, each in a fresh root with its own packages: its SFML, its compiler,
# its compositors and Wine, and its lintian and appstreamcli for the package test.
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

# The whole command's stages, in the order they start: where the machine has the cores, later
# ones start beside those still running.
STAGES=(install build ctest windows releases sanitized reproducible lint fuzz)

# The cores each stage keeps busy, which it gets to itself while stages run side by side: its
# builds take that many jobs and its end-to-end tests two cores each (ctest's PROCESSORS), so
# no stage's game waits for a core that another stage took. The releases stage tests its two
# roots side by side from eight.
declare -A STAGE_CORES=([install]=1 [build]=4 [ctest]=4 [windows]=2 [releases]=8 [sanitized]=4
    [reproducible]=4 [lint]=2 [fuzz]=2 [quick]=2)
# The stages that must have passed before a stage starts, where both are in the run. The roots
# of the releases stage take the Windows build that the windows stage makes, so releases starts
# only once windows has (windows:started), and then waits for the build itself.
declare -A STAGE_AFTER=([build]=install [ctest]=build [windows]=install
    [releases]="install windows:started" [sanitized]=install [reproducible]=install [lint]=install
    [fuzz]=install [quick]="")

if [ "${1:-}" = --stage ]; then
    # One stage, as the scheduler below starts each: in a process group of its own, on the
    # cores it was given.
    "stage_$2"
    exit
fi

if [ "$#" -gt 0 ]; then
    for stage in "$@"; do
        if ! declare -F "stage_$stage" >/dev/null; then
            log "no stage '$stage'; the stages are: ${STAGES[*]} quick"
            exit 2
        fi
    done
    STAGES=("$@")
fi

LOGS=$QUORVANE_ROOT/build/logs
STARTED=$SECONDS
TIMES=()
declare -A STATE=() PID_OF=() CPUS_OF=() BEGAN=()

# The cores that this run may use, one per line, as taskset left them.
allowed_cpus() {
    local list range
    list=$(awk '$1 == "Cpus_allowed_list:" { print $2 }' /proc/self/status)
    for range in ${list//,/ }; do
        seq "${range%-*}" "${range#*-}"
    done
}
mapfile -t FREE_CPUS < <(allowed_cpus)
ALL_CPUS=${#FREE_CPUS[@]}

stage_time() {
    local stage=$1 took=$(($2 - BEGAN[$1])) what=$3 cores=$ALL_CPUS
    if [ -n "${CPUS_OF[$stage]:-}" ]; then
        cores=$(wc -w <<<"${CPUS_OF[$stage]}")
    fi
    TIMES+=("$(printf '%-12s %3d min %02d s  from %2d:%02d on %2d cores%s' "$stage" \
        $((took / 60)) $((took % 60)) $(((BEGAN[$stage] - STARTED) / 60)) \
        $(((BEGAN[$stage] - STARTED) % 60)) "$cores" "$what")")
}

# Whether what the stage runs after has passed (or, for NAME:started, begun).
ready() {
    local need name
    for need in ${STAGE_AFTER[$1]:-}; do
        name=${need%:started}
        [ -n "${STATE[$name]+set}" ] || continue
        if [ "$need" != "$name" ]; then
            [ "${STATE[$name]}" != waiting ] || return 1
        else
            [ "${STATE[$name]}" = passed ] || return 1
        fi
    done
}

start_stage() {
    local stage=$1 count=$2 cpus
    cpus=$(printf '%s,' "${FREE_CPUS[@]:0:count}")
    cpus=${cpus%,}
    FREE_CPUS=("${FREE_CPUS[@]:count}")
    CPUS_OF[$stage]=${cpus//,/ }
    BEGAN[$stage]=$SECONDS
    STATE[$stage]=running
    log "stage $stage started on cores $cpus; its log is $LOGS/$stage.log"
    setsid taskset -c "$cpus" bash "$QUORVANE_ROOT/tools/test.sh" --stage "$stage" \
        >"$LOGS/$stage.log" 2>&1 </dev/null &
    PID_OF[$stage]=$!
}

# A finished stage's log goes out whole, so that every stage's output stands together.
finish_stage() {
    local stage=$1 status=$2
    local returned
    read -r -a returned <<<"${CPUS_OF[$stage]}"
    FREE_CPUS+=("${returned[@]}")
    if [ "$status" -eq 0 ]; then
        STATE[$stage]=passed
        stage_time "$stage" "$SECONDS" ""
    else
        STATE[$stage]=failed
        stage_time "$stage" "$SECONDS" " (failed)"
    fi
    log "stage $stage ${STATE[$stage]}; its log:"
    sed 's/^/    /' "$LOGS/$stage.log" >&2
    if [ "$stage" = windows ] && [ -n "$QUORVANE_WINDOWS_BUILD_SIGNAL" ] &&
        ! [ -s "$QUORVANE_WINDOWS_BUILD_SIGNAL" ]; then
        echo failed >"$QUORVANE_WINDOWS_BUILD_SIGNAL"
    fi
}

stop_stages() {
    local stage
    for stage in "${!PID_OF[@]}"; do
        if [ "${STATE[$stage]}" = running ]; then
            kill -TERM -- "-${PID_OF[$stage]}" 2>/dev/null || true
        fi
    done
}

# Side by side where the machine has the cores: each stage starts, in STAGES order, once what
# it runs after has passed and its cores are free (at least two, where it wants more than the
# free ones), and none starts after one failed.
run_side_by_side() {
    local stage want stopped=0 running pid status
    for stage in "${STAGES[@]}"; do
        STATE[$stage]=waiting
    done
    trap 'stop_stages; exit 130' INT TERM
    while :; do
        for stage in "${STAGES[@]}"; do
            if [ "${STATE[$stage]}" != waiting ] || [ "$stopped" -ne 0 ] || ! ready "$stage"; then
                continue
            fi
            want=${STAGE_CORES[$stage]:-2}
            [ "$want" -le "$ALL_CPUS" ] || want=$ALL_CPUS
            if [ "${#FREE_CPUS[@]}" -ge "$want" ]; then
                start_stage "$stage" "$want"
            elif [ "${#FREE_CPUS[@]}" -ge 2 ]; then
                start_stage "$stage" "${#FREE_CPUS[@]}"
            fi
        done
        running=0
        for stage in "${STAGES[@]}"; do
            [ "${STATE[$stage]}" != running ] || running=$((running + 1))
        done
        [ "$running" -gt 0 ] || break
        status=0
        wait -n -p pid || status=$?
        for stage in "${STAGES[@]}"; do
            if [ "${STATE[$stage]}" = running ] && [ "${PID_OF[$stage]}" = "$pid" ]; then
                finish_stage "$stage" "$status"
                [ "$status" -eq 0 ] || stopped=1
            fi
        done
    done
}

# One at a time in the foreground, the output as it comes: one stage asked for, or a machine of
# fewer than four cores, where no two stages could have cores of their own.
run_in_order() {
    local stage
    for stage in "${STAGES[@]}"; do
        STATE[$stage]=running
        BEGAN[$stage]=$SECONDS
        log "stage $stage"
        # A process of its own, so that the stage stops at its first failing command.
        if bash "$QUORVANE_ROOT/tools/test.sh" --stage "$stage"; then
            STATE[$stage]=passed
            stage_time "$stage" "$SECONDS" ""
        else
            STATE[$stage]=failed
            stage_time "$stage" "$SECONDS" " (failed)"
            return 0
        fi
    done
}

summary() {
    local stage passed=0 unpassed=0 not_run=()
    for stage in "${STAGES[@]}"; do
        case ${STATE[$stage]:-waiting} in
        passed) passed=$((passed + 1)) ;;
        failed | running) unpassed=$((unpassed + 1)) ;;
        *) not_run+=("$stage") ;;
        esac
    done
    if [ "${#TIMES[@]}" -gt 0 ]; then
        log "the stages' times ($(((SECONDS - STARTED) / 60)) min $(((SECONDS - STARTED) % 60)) s in all):"
        printf '    %s\n' "${TIMES[@]}" >&2
    fi
    if [ "${#not_run[@]}" -gt 0 ]; then
        log "not run, after a failure: ${not_run[*]}"
    fi
    echo "stages: $passed passed, $unpassed failed"
    [ "$unpassed" -eq 0 ] && [ "${#not_run[@]}" -eq 0 ]
}

# Where the run has both, the windows stage's Windows build serves the releases stage too: the
# windows stage writes "built" into this file once it has made it, or the run "failed" when it
# ended without, and the releases stage waits for it before the Debian 13 root's Wine rows.
mkdir -p "$LOGS"
export QUORVANE_WINDOWS_BUILD_SIGNAL=
if [[ " ${STAGES[*]} " == *" windows "* ]] && [[ " ${STAGES[*]} " == *" releases "* ]]; then
    QUORVANE_WINDOWS_BUILD_SIGNAL=$LOGS/windows-built
    rm -f "$QUORVANE_WINDOWS_BUILD_SIGNAL"
fi
trap summary EXIT
if [ "${#STAGES[@]}" -eq 1 ] || [ "$ALL_CPUS" -lt 4 ]; then
    run_in_order
else
    run_side_by_side
fi
trap - EXIT
summary
