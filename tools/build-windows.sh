#!/usr/bin/env bash
# Builds the Windows release on Debian: quorvane-<version>-win64.zip, made by CPack, one folder
# with the static executable, its Assets, a README, the game's LICENSE and the notices of the
# libraries inside the executable. The argument names the preset: windows (the default) builds
# into build/windows; windows-dev also builds the unit tests for Windows, with GoogleTest, into
# build/windows-dev.
#
# SFML and the libraries under it are cross-built from Debian's source packages into a cache
# outside the clone, keyed by their versions and flags, so a second run only builds the game.
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup-common.sh"
source "$QUORVANE_ROOT/tools/lib/cache.sh"
source "$QUORVANE_ROOT/tools/lib/debian-sources.sh"
source "$QUORVANE_ROOT/tools/lib/cmake-projects.sh"

PRESET=${1:-windows}
if [ "$PRESET" != windows ] && [ "$PRESET" != windows-dev ]; then
    log "the Windows presets are windows and windows-dev, not '$PRESET'"
    exit 2
fi
WINDOWS_BUILD=$QUORVANE_ROOT/build/$PRESET
TOOLCHAIN=$QUORVANE_ROOT/cmake/toolchains/mingw-w64-x86_64.cmake
PATCHES=$QUORVANE_ROOT/packaging/windows/patches

# The native asset generator needs the game's own Linux build packages; stb and Vulkan's
# headers stand in for the ones that Debian's SFML tarball leaves out; the notices script is
# Python; strip-nondeterminism puts the zip's entries in a fixed order (cmake/CPackPostBuild.cmake).
WINDOWS_PACKAGES=("${SOURCE_PACKAGES[@]}" "${PLAY_PACKAGES[@]}" g++-mingw-w64-x86-64-posix make
    libstb-dev libvulkan-dev python3 strip-nondeterminism)

# name, Debian source package and suite, upstream version: the .orig tarball is what is built.
LIBRARIES=(
    "zlib zlib bookworm 1.2.13"
    "ogg libogg bookworm 1.3.5"
    "vorbis libvorbis bookworm 1.3.7"
    "flac flac bookworm 1.4.2"
    "freetype freetype bookworm 2.12.1"
    "openal openal-soft trixie 1.24.2"
    "sfml libsfml trixie 2.6.2"
    "gtest googletest bookworm 1.12.1"
)

# Only what the game needs of each library, and nothing that would want a DLL or a system
# library that MinGW lacks. One argument a line.
library_flags() {
    local flags=()
    case $1 in
    # FreeType holds a copy of zlib's inflater of its own, whose names would clash with these:
    # every name of this one takes zlib's z_ prefix (the game's patch adds the one it leaves
    # out), which its header then gives the game too.
    zlib) flags=(-DZ_PREFIX=ON) ;;
    ogg) flags=(-DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF) ;;
    vorbis) flags=(-DBUILD_TESTING=OFF) ;;
    flac)
        flags=(-DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_TESTING=OFF
            -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF)
        ;;
    freetype)
        flags=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
            -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
        ;;
    openal)
        # WASAPI alone serves every Windows since Vista; the others only lengthen the build.
        flags=(-DLIBTYPE=STATIC -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF
            -DALSOFT_EAX=OFF -DALSOFT_BACKEND_PIPEWIRE=OFF -DALSOFT_BACKEND_PULSEAUDIO=OFF
            -DALSOFT_BACKEND_DSOUND=OFF -DALSOFT_BACKEND_WINMM=OFF -DALSOFT_REQUIRE_WASAPI=ON
            -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF
            -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_NO_CONFIG_UTIL=ON)
        ;;
    sfml)
        # Debian's tarball has no stb or Vulkan headers: Debian's own packages give them.
        local cxx_flags="-DAL_LIBTYPE_STATIC -I/usr/include/stb -I/usr/include/vulkan -I$HEADERS"
        flags=(-DSFML_USE_SYSTEM_DEPS=TRUE -DSFML_USE_STATIC_STD_LIBS=TRUE
            -DSFML_BUILD_EXAMPLES=FALSE -DSFML_BUILD_DOC=FALSE -DSFML_BUILD_NETWORK=FALSE
            "-DCMAKE_CXX_FLAGS=$cxx_flags")
        ;;
    gtest) flags=(-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON) ;;
    esac
    printf '%s\n' "${flags[@]}"
}

# The cache key: everything that changes what lands in the prefix.
cache_key() {
    {
        printf '%s\n' "${LIBRARIES[@]}"
        local entry
        for entry in "${LIBRARIES[@]}"; do
            library_flags "${entry%% *}"
        done
        first_line x86_64-w64-mingw32-g++-posix --version
        first_line cmake --version
        cat "$TOOLCHAIN" "$PATCHES"/*.patch
    } | sha256sum | cut -c 1-16
}

# The game's patches for a library, by its Debian or its own name: PACKAGE-VERSION-*.patch or
# NAME-VERSION-*.patch, each once where the two names are one.
library_patches() {
    local name=$1 package=$2 version=$3 patch
    for patch in "$PATCHES/$package-$version"-*.patch "$PATCHES/$name-$version"-*.patch; do
        if [ -f "$patch" ]; then
            printf '%s\n' "$patch"
        fi
    done | sort -u
}

# Unpacks, patches, configures, builds and installs one library into the prefix; a stamp file
# marks it done, so an interrupted run picks up at the next library.
build_library() {
    local name=$1 package=$2 suite=$3 version=$4
    local stamp=$PREFIX/.built-$name-$version
    if [ -f "$stamp" ]; then
        return 0
    fi
    local tarball
    tarball=$(fetch_source "$package" "$suite" "$version")
    local work=$CACHE_ROOT/work/win64-$name
    local source_dir
    source_dir=$(unpack_source "$tarball" "$work")
    local patch patches
    mapfile -t patches < <(library_patches "$name" "$package" "$version")
    for patch in "${patches[@]}"; do
        log "patching $name with $(basename "$patch")"
        patch -d "$source_dir" -p1 --quiet <"$patch"
    done
    local started=$SECONDS
    log "building $name $version for Windows"
    local flags
    mapfile -t flags < <(library_flags "$name")
    cmake_install_quietly "$name" "$source_dir" "$work/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        "${flags[@]}"
    log "built $name in $((SECONDS - started)) s"
    rm -rf "$work"
    touch "$stamp"
}

# Debian's package that holds MinGW-w64's runtime, which the executable links statically: its
# source tarball has the runtime's licences.
MINGW_RUNTIME_PACKAGE=mingw-w64-x86-64-dev

# The source tarballs that the notices quote, a line each: name, Debian source package, release,
# upstream version, Debian version, tarball, and the patches applied (packaging/windows/notices.py
# reads it). Rewritten only when it changes, so the notices are not made again for nothing.
write_library_sources() {
    LIBRARY_SOURCES=$WINDOWS_BUILD/library-sources.txt
    local lines=() entry name package suite version tarball patches
    for entry in "${LIBRARIES[@]}"; do
        read -r name package suite version <<<"$entry"
        # Only the unit tests link GoogleTest.
        if [ "$name" = gtest ]; then
            continue
        fi
        tarball=$(fetch_source "$package" "$suite" "$version")
        mapfile -t patches < <(library_patches "$name" "$package" "$version")
        patches=("${patches[@]##*/}")
        lines+=("$(printf '%s\t' "$name" "$package" "$suite" "$version" \
            "$(source_version "$package" "$suite")" "$tarball")${patches[*]}")
    done
    local runtime
    runtime=$(dpkg-query -W -f '${source:Package} ${source:Version}' "$MINGW_RUNTIME_PACKAGE")
    read -r package version <<<"$runtime"
    local upstream=${version#*:}
    upstream=${upstream%-*}
    tarball=$(fetch_source "$package" "=$version" "$upstream")
    lines+=("$(printf '%s\t' "$package" "$package" "=$version" "$upstream" "$version" "$tarball")")
    local written=$LIBRARY_SOURCES.new
    printf '%s\n' "${lines[@]}" >"$written"
    if cmp -s "$written" "$LIBRARY_SOURCES"; then
        rm "$written"
    else
        mv "$written" "$LIBRARY_SOURCES"
    fi
}

# The cross build cannot run a generator it builds, so the play build makes a native one, which
# the Windows presets name.
native_asset_generator() {
    log "building the native asset generator (the generator build preset)"
    (cd "$QUORVANE_ROOT" && cmake --preset play >/dev/null &&
        cmake --build --preset generator -j "$(build_jobs)")
}

# CPack's ZIP generator, by the install rules in cmake/Install.cmake.
package_zip() {
    local log_file=$WINDOWS_BUILD/cpack.log
    if ! (cd "$QUORVANE_ROOT" && cpack --preset "$PRESET") >"$log_file"; then
        cat "$log_file" >&2
        return 1
    fi
    rm -rf "$WINDOWS_BUILD/_CPack_Packages"
    local zip
    for zip in "$WINDOWS_BUILD"/quorvane-*-win64.zip; do
        log "wrote $zip ($(du -k "$zip" | cut -f 1) KiB)"
    done
}

main() {
    local started=$SECONDS
    ensure_packages "${WINDOWS_PACKAGES[@]}"
    mkdir -p "$WINDOWS_BUILD"
    lock_cache
    # Vulkan's headers reach for vk_video/ beside them; the rest of /usr/include must stay out
    # of a Windows build, so the folder comes through a link of its own.
    HEADERS=$CACHE_ROOT/headers
    mkdir -p "$HEADERS"
    ln -sfn /usr/include/vk_video "$HEADERS/vk_video"
    PREFIX=$CACHE_ROOT/win64-$(cache_key)
    # The toolchain file looks for libraries there.
    export QUORVANE_WINDOWS_PREFIX=$PREFIX
    log "Windows libraries in $PREFIX"
    mkdir -p "$PREFIX"
    printf '%s\n' "${LIBRARIES[@]}" >"$PREFIX/libraries.txt"
    local entry
    for entry in "${LIBRARIES[@]}"; do
        if [ "${entry%% *}" = gtest ] && [ "$PRESET" != windows-dev ]; then
            continue
        fi
        # shellcheck disable=SC2086 # the entry is four words
        build_library $entry
    done
    write_library_sources
    unlock_cache
    native_asset_generator
    # Afresh every time: a cache from an earlier run would keep library paths into an older
    # prefix. Objects whose flags did not change are not rebuilt.
    build_preset "$PRESET" --fresh
    package_zip
    log "Windows build done in $((SECONDS - started)) s on $(nproc) cores"
}

main "$@"
