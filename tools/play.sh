#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (no tests, no benchmarks) and starts it
# from the build folder, where its Assets folder is.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

ensure_packages "${PLAY_PACKAGES[@]}"
build_game_only
if [ ! -d "$QUORVANE_BUILD/Assets" ]; then
    log "no Assets folder in $QUORVANE_BUILD: the game starts without pictures and sounds"
fi
cd "$QUORVANE_BUILD"
exec ./quorvane
