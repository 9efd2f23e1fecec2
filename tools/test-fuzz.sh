#!/usr/bin/env bash
# Builds every fuzz target of tests/fuzz with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (the fuzz preset, into build/fuzz), and runs each one for a fixed
# time from the seed corpus that tests/fuzz/seeds.py writes (and tests/fuzz/seeds/<target>
# holds, where it does), all side by side. Any crash, leak,
# sanitizer report or broken promise fails the run and leaves its input in build/fuzz/findings;
# the corpus each target grows stays in build/fuzz/corpus for the next run. tools/test.sh runs
# it as its fuzz stage.
#
# QUORVANE_FUZZ_SECONDS sets each target's time (60 by default); the arguments name the targets
# to run, all of them by default.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

ensure_packages "${FUZZ_PACKAGES[@]}"
build_preset fuzz

FUZZ_BUILD=$QUORVANE_ROOT/build/fuzz
SECONDS_EACH=${QUORVANE_FUZZ_SECONDS:-60}
if [ "$#" -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(cut -d' ' -f1 "$FUZZ_BUILD/fuzz-targets.txt")
fi

seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
python3 "$QUORVANE_ROOT/tests/fuzz/seeds.py" "$seeds"
mkdir -p "$FUZZ_BUILD/findings"

pids=()
for target in "${targets[@]}"; do
    program=$FUZZ_BUILD/tests/fuzz/fuzz_$target
    if [ ! -x "$program" ]; then
        log "no fuzz target '$target'; the targets are: $(cut -d' ' -f1 "$FUZZ_BUILD/fuzz-targets.txt" | tr '\n' ' ')"
        exit 2
    fi
    corpus=$FUZZ_BUILD/corpus/$target
    # A target that seeds.py writes nothing for starts from its kept seeds alone.
    mkdir -p "$corpus" "$seeds/$target"
    kept=()
    if [ -d "$QUORVANE_ROOT/tests/fuzz/seeds/$target" ]; then
        kept=("$QUORVANE_ROOT/tests/fuzz/seeds/$target")
    fi
    # A parser of a few kilobytes that takes a second or a gigabyte on any input is a fault too.
    "$program" -max_total_time="$SECONDS_EACH" -timeout=5 -rss_limit_mb=1024 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD/findings/$target-" \
        "$corpus" "$seeds/$target" "${kept[@]}" >"$FUZZ_BUILD/$target.log" 2>&1 &
    pids+=("$!")
done

failed=()
for index in "${!targets[@]}"; do
    if wait "${pids[$index]}"; then
        runs=$(awk '/^stat::number_of_executed_units/ { print $2 }' "$FUZZ_BUILD/${targets[$index]}.log")
        log "fuzz_${targets[$index]}: ${runs:-?} inputs in ${SECONDS_EACH} s, no finding"
    else
        failed+=("${targets[$index]}")
        log "fuzz_${targets[$index]} found a fault; its log is $FUZZ_BUILD/${targets[$index]}.log:"
        tail -n 40 "$FUZZ_BUILD/${targets[$index]}.log" >&2
    fi
done
if [ "${#failed[@]}" -gt 0 ]; then
    log "the fuzz targets that failed: ${failed[*]}; replay an input with build/fuzz/tests/fuzz/fuzz_<target> FILE"
    exit 1
fi
log "every fuzz target ran ${SECONDS_EACH} s without a finding"
