#!/usr/bin/env bash
# Builds the Windows release and the unit tests for Windows (tools/build-windows.sh), then runs
# both under Wine, each game on its own Xvfb, in a Wine prefix made for this run alone
# (tests/wine). tools/test.sh runs it as one of its stages.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

WINDOWS_BUILD=$(realpath -m "${QUORVANE_WINDOWS_BUILD:-$QUORVANE_ROOT/build-windows}")
# Wine, the harness's X tools, and the font that stands in for Comic Sans MS.
WINE_PACKAGES=(wine wine64 xvfb xdotool imagemagick x11-utils python3 python3-xlib sox
    fonts-comic-neue)

ensure_packages "${WINE_PACKAGES[@]}"
QUORVANE_WINDOWS_TESTS=1 QUORVANE_WINDOWS_BUILD=$WINDOWS_BUILD \
    "$QUORVANE_ROOT/tools/build-windows.sh"

# build-windows.sh leaves the one zip it made in the build folder.
zips=("$WINDOWS_BUILD"/quorvane-*-win64.zip)
if [ "${#zips[@]}" -ne 1 ] || [ ! -f "${zips[0]}" ]; then
    log "expected one quorvane-*-win64.zip in $WINDOWS_BUILD, found: ${zips[*]}"
    exit 1
fi
cd "$QUORVANE_ROOT/tests/wine" || exit 1
QUORVANE_WINDOWS_ZIP=${zips[0]} \
    QUORVANE_WINDOWS_LINK_MAP=$WINDOWS_BUILD/game/quorvane.map \
    QUORVANE_WINDOWS_UNIT_TESTS=$WINDOWS_BUILD/game/tests/quorvane_tests.exe \
    ALSOFT_DRIVERS=null /usr/bin/python3 -B -m unittest -v test_wine
log "the Windows release passed its tests under Wine"
