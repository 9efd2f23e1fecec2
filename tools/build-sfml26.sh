#!/usr/bin/env bash
# Builds the game and its tests against SFML 2.6.2 into build-sfml26/. SFML comes from Debian 13's
# source package, built natively into a cache outside the clone on top of Debian 12's own
# libraries; the usual build stays on Debian 12's SFML 2.5.1. tools/test.sh runs the tests.
source "$(dirname "${BASH_SOURCE[0]}")/setup-common.sh"
source "$QUORVANE_ROOT/tools/debian-sources.sh"

QUORVANE_SFML26_BUILD=${QUORVANE_SFML26_BUILD:-$QUORVANE_ROOT/build-sfml26}
SFML_VERSION=2.6.2
# What SFML's own build needs; Debian's tarball has no stb or Vulkan headers, so Debian's
# packages give them, in the folders that Debian's own build adds.
SFML_PACKAGES=("${SOURCE_PACKAGES[@]}" build-essential cmake libfreetype-dev libopenal-dev
    libflac-dev libvorbis-dev libxrandr-dev libxcursor-dev libudev-dev libgl-dev libx11-dev
    libvulkan-dev libstb-dev)

sfml_flags() {
    printf '%s\n' -DBUILD_SHARED_LIBS=ON -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_NETWORK=OFF \
        -DSFML_BUILD_EXAMPLES=OFF -DSFML_BUILD_DOC=OFF -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS=-I/usr/include/vulkan -I/usr/include/stb"
}

cache_key() {
    {
        echo "$SFML_VERSION"
        sfml_flags
        c++ --version | head -n 1
        cmake --version | head -n 1
    } | sha256sum | cut -c 1-16
}

build_sfml() {
    local prefix=$1
    if [ -f "$prefix/.built" ]; then
        return 0
    fi
    local tarball work source_dir flags
    tarball=$(fetch_source libsfml trixie "$SFML_VERSION")
    work=$CACHE_ROOT/work/linux-sfml
    source_dir=$(unpack_source "$tarball" "$work")
    mapfile -t flags < <(sfml_flags)
    local started=$SECONDS
    log "building SFML $SFML_VERSION into $prefix"
    # The libraries find each other through their run path, wherever the cache is.
    cmake_install_quietly SFML "$source_dir" "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_RPATH="$prefix/lib" "${flags[@]}"
    rm -rf "$work"
    touch "$prefix/.built"
    log "built SFML $SFML_VERSION in $((SECONDS - started)) s"
}

ensure_packages "${SFML_PACKAGES[@]}" "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
lock_cache
SFML_PREFIX=$CACHE_ROOT/linux-sfml-$SFML_VERSION-$(cache_key)
build_sfml "$SFML_PREFIX"
QUORVANE_BUILD=$QUORVANE_SFML26_BUILD build_game -DSFML_DIR="$SFML_PREFIX/lib/cmake/SFML" \
    -DQUORVANE_TESTS=ON -DQUORVANE_BENCHMARKS=OFF
# A stray SFML 2.5.1 on the link line would make this whole stage prove nothing.
if ! ldd "$QUORVANE_SFML26_BUILD/quorvane" | grep -q "libsfml-graphics.so.2.6 => $SFML_PREFIX/lib/"; then
    ldd "$QUORVANE_SFML26_BUILD/quorvane" >&2
    log "the game in $QUORVANE_SFML26_BUILD is not linked against SFML $SFML_VERSION"
    exit 1
fi
log "the game in $QUORVANE_SFML26_BUILD runs on SFML $SFML_VERSION from $SFML_PREFIX"
