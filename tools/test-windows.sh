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

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WINDOWS_BUILD/game/CMakeCache.txt")
zip_file=$WINDOWS_BUILD/quorvane-$version-win64.zip
cd "$QUORVANE_ROOT/tests/wine" || exit 1
QUORVANE_WINDOWS_ZIP=$zip_file \
    QUORVANE_WINDOWS_UNIT_TESTS=$WINDOWS_BUILD/game/tests/quorvane_tests.exe \
    ALSOFT_DRIVERS=null /usr/bin/python3 -B -m unittest -v test_wine
log "the Windows release passed its tests under Wine"
