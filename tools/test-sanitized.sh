#!/usr/bin/env bash
# Builds the game and its unit tests with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer (the sanitize preset, into build/sanitize), and runs the unit tests
# there under a private Xvfb. Any sanitizer report makes the run fail. tools/test.sh runs it as
# its sanitized stage.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

build_preset sanitize

sanitized_log=
trap 'stop_xvfb; rm -f "$sanitized_log"' EXIT
start_xvfb
sanitized_log=$(mktemp)
# LeakSanitizer's own tracer thread now and then dies while it stops the process's threads for
# the leak check, after the test has passed; that fault, and only that, earns one rerun.
if ! test_preset sanitize 2>&1 | tee "$sanitized_log"; then
    grep -q 'Tracer caught signal' "$sanitized_log" || exit 1
    log "rerunning the failed sanitized unit tests once: LeakSanitizer's tracer failed"
    (cd "$QUORVANE_ROOT" && ctest --preset sanitize --rerun-failed)
fi
log "sanitized unit tests passed"
