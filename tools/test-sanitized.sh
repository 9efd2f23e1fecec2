#!/bin/bash
# Builds the game and its unit tests with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer in their own folder, and runs the unit tests there under a virtual
# display. Any sanitizer report makes the run fail.
#   tools/test-sanitized.sh [build folder, default build-asan]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=ON \
    -DQUORVANE_TESTS=ON -DQUORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j8

# The binaries carry these settings already; the environment repeats them so that a caller's own
# ASAN_OPTIONS cannot switch the checks off by accident.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:abort_on_error=1
export ALSOFT_DRIVERS=null

# A display of our own, numbered by the server itself, so parallel runs never collide.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.05
done
export DISPLAY=:$(cat "$display_file")

"$build/tests/quorvane_tests" --gtest_brief=1
echo "Sanitized unit tests passed."
