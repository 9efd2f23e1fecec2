# shellcheck shell=bash
# Used by build-windows.sh and test-releases.sh: sourced after setup-common.sh, never run on its
# own. The cache outside the clone that holds the Debian roots, the source tarballs and the
# Windows libraries, and the lock that gives it to one run at a time.

CACHE_ROOT=${QUORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane}

# Holds the cache for this run alone from here on, so that two runs never build into the same
# folders at once.
lock_cache() {
    mkdir -p "$CACHE_ROOT"
    exec 9>"$CACHE_ROOT/lock"
    if ! flock -n 9; then
        log "waiting for another build that uses $CACHE_ROOT"
        flock 9
    fi
}
