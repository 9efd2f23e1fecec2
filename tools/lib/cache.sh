# shellcheck shell=bash
# Used by build-windows.sh and test-releases.sh: sourced after setup-common.sh, never run on its
# own. The cache outside the clone that holds the Debian roots, the source tarballs and the
# Windows libraries, and the lock that gives it to one run at a time.

CACHE_ROOT=${QUORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane}

# Holds the cache for this run alone until unlock_cache, so that two runs never build into the
# same folders at once. The roots of tools/test-releases.sh have a lock of their own each.
lock_cache() {
    mkdir -p "$CACHE_ROOT"
    exec 9>"$CACHE_ROOT/lock"
    if ! flock -n 9; then
        log "waiting for another build that uses $CACHE_ROOT"
        flock 9
    fi
}

# Lets other runs at the cache again, once this one only reads what it built there.
unlock_cache() {
    flock -u 9
}
