#!/usr/bin/env bash
# Builds the game and its unit tests with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer (the sanitize preset, into build/sanitize), and runs the unit tests
# there under a private Xvfb (the harness's), and the odd desktops' end-to-end test with the
# sanitized game, whose 32-bit extremes would overflow. Any sanitizer report makes the run fail.
# tools/test.sh runs it as its sanitized stage.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

build_preset sanitize

report=$(mktemp --suffix=.xml)
trap 'rm -f "$report"' EXIT
if test_preset sanitize --output-junit "$report"; then
    log "sanitized unit tests passed"
    exit 0
fi
# LeakSanitizer's tracer thread, which stops the process's threads for the leak check, now and
# then dies of a signal after the test itself has passed: a fault of the sanitizer's runtime,
# not of the game. When those are all that failed, exactly they run once more, named in the
# log; any other failure fails the stage.
names=$(python3 "$QUORVANE_ROOT/tools/lib/tracer_failures.py" "$report") || exit 1
[ -n "$names" ] || exit 1
mapfile -t tracer_only <<<"$names"
log "LeakSanitizer's tracer died after these tests passed; running them once more:"
printf '    %s\n' "${tracer_only[@]}" >&2
(cd "$QUORVANE_ROOT" && under_xvfb ctest --preset sanitize --rerun-failed)
log "sanitized unit tests passed, ${#tracer_only[@]} of them on a second run"
