#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (the play preset: no tests, no
# benchmarks, into build/play) and starts it there, beside the Assets that the build paints.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

ensure_packages "${PLAY_PACKAGES[@]}"
build_preset play
cd "$QUORVANE_ROOT/build/play"
exec ./quorvane
