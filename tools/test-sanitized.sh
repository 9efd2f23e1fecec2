#!/usr/bin/env bash
# Builds the game and its unit tests with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer into build-asan/, and runs the unit tests there under a private Xvfb.
# Any sanitizer report makes the run fail. tools/test.sh runs it as one of its stages.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

QUORVANE_ASAN_BUILD=${QUORVANE_ASAN_BUILD:-$QUORVANE_ROOT/build-asan}

# The binaries carry these settings already; the environment repeats them so that options a
# caller happens to have set cannot switch the checks off.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:check_initialization_order=1
ASAN_OPTIONS+=:strict_init_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$QUORVANE_ROOT/cmake/sanitizers/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:abort_on_error=1
export_silent_sound

QUORVANE_BUILD=$QUORVANE_ASAN_BUILD build_game -DQUORVANE_SANITIZE=ON -DQUORVANE_TESTS=ON \
    -DQUORVANE_BENCHMARKS=OFF

run_sanitized_tests() {
    "$QUORVANE_ASAN_BUILD/tests/quorvane_tests" --gtest_brief=1 2>&1 | tee "$1"
}

sanitized_log=
trap 'stop_xvfb; rm -f "$sanitized_log"' EXIT
start_xvfb
sanitized_log=$(mktemp)
# LeakSanitizer's own tracer thread now and then dies while it stops the process's threads for
# the leak check, after every test has passed; that fault, and only that, earns one rerun.
if ! run_sanitized_tests "$sanitized_log"; then
    grep -q 'Tracer caught signal' "$sanitized_log" || exit 1
    log "rerunning the sanitized unit tests once: LeakSanitizer's tracer failed"
    run_sanitized_tests "$sanitized_log"
fi
log "sanitized unit tests passed"
