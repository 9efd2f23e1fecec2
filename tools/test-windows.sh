#!/usr/bin/env bash
# Builds the Windows release and the unit tests for Windows (tools/build-windows.sh windows-dev),
# then runs both under Wine, each game on its own Xvfb, in a Wine prefix made for this run alone
# (the wine test preset, tests/wine). tools/test.sh runs it as its windows stage.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

# The harness's X tools, the font that stands in for Comic Sans MS, and a Linux libogg.a, which
# the notices script must tell from the Windows one.
WINE_PACKAGES=(xvfb xdotool imagemagick x11-utils python3 python3-xlib sox fonts-comic-neue
    libogg-dev)

ensure_packages "${WINE_PACKAGES[@]}"
"$QUORVANE_ROOT/tools/build-windows.sh" windows-dev
# Debian testing's archive lacks Wine at times.
ensure_packages_if_available wine wine64
if ! command -v wine >/dev/null; then
    log "this release's archive has no Wine: the Windows program is built, but not run"
    exit 0
fi
(cd "$QUORVANE_ROOT" && ctest --preset wine)
log "the Windows release passed its tests under Wine"
