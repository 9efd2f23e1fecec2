#!/usr/bin/env bash
# Builds the Windows release and the unit tests for Windows (tools/build-windows.sh windows-dev),
# then runs both under Wine, each game on its own Xvfb, in a Wine prefix made for this run alone
# (the wine test preset, tests/wine). tools/test.sh runs it as its windows stage.
#
# `tools/test-windows.sh screens FOLDER` builds nothing: it runs only the screens rows of
# tests/wine (the small screen with a panel, and the display scales) and the unit tests of the
# window's DPI changes under this machine's Wine, with the zip, the facts, the unit tests' exe
# and the window-rects and exit-code helpers that a windows-dev build left in FOLDER.
# tools/test-releases.sh runs it so in Debian 13's root, whose Wine 10 treats a program that is
# not aware of the display's scale as Windows does.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"

# Debian testing's archive lacks Wine at times.
ensure_wine() {
    ensure_packages_if_available wine wine64
    if ! command -v wine >/dev/null; then
        log "this release's archive has no Wine, so the Windows program is not run here"
        exit 0
    fi
}

# The screens rows and the DPI change tests alone, as ctest's wine test runs them: Debian's own
# python3, which sees python3-xlib, and OpenAL playing into its null driver.
screens_rows() {
    local folder zips
    folder=$(cd "$1" && pwd)
    zips=("$folder"/quorvane-*-win64.zip)
    ensure_wine
    (cd "$QUORVANE_ROOT/tests/wine" &&
        ALSOFT_DRIVERS=null PYTHONPATH="$QUORVANE_ROOT/tests" QUORVANE_WINDOWS_ZIP="${zips[0]}" \
            QUORVANE_FACTS="$folder/quorvane-facts.json" \
            QUORVANE_WINDOWS_WINDOW_RECTS="$folder/quorvane_window_rects.exe" \
            QUORVANE_WINDOWS_EXIT_CODE="$folder/quorvane_exit_code.exe" \
            QUORVANE_WINDOWS_UNIT_TESTS="$folder/quorvane_tests.exe" \
            QUORVANE_WINDOWS_UNIT_TEST_FILTER='*DpiChange*' \
            /usr/bin/python3 -B -m unittest -v test_wine.WineScreensTest test_wine.WindowsUnitTests)
    log "the Windows release's screens rows and DPI change tests passed under $(wine --version)"
}

ensure_packages "${WINE_PACKAGES[@]}"
if [ "${1:-}" = screens ]; then
    screens_rows "${2:?the folder of the zip, the facts and the helpers}"
    exit 0
fi
"$QUORVANE_ROOT/tools/build-windows.sh" windows-dev
# The releases stage's Debian 13 root runs its Wine rows with this build (tools/test.sh).
if [ -n "${QUORVANE_WINDOWS_BUILD_SIGNAL:-}" ]; then
    echo built >"$QUORVANE_WINDOWS_BUILD_SIGNAL"
fi
ensure_wine
(cd "$QUORVANE_ROOT" && ctest --preset wine)
log "the Windows release passed its tests under Wine"
