#!/usr/bin/env bash
# Writes the notices for the Windows zip: for every library whose code the linker put into
# quorvane.exe, where it came from and the licence texts it comes with, taken from its source
# tarball or from Debian's copyright files on this machine. The build runs it after linking:
#
#   notices.sh LINK_MAP SOURCES VERSION OUTPUT
#
# LINK_MAP is the linker's map of quorvane.exe, which names every archive member and object that
# went in. SOURCES is written by tools/build-windows.sh, a line per source tarball:
# name, Debian source package, release, upstream version, Debian version, tarball, patches
# (tab-separated, patches space-separated). Fails, naming them, when something went into the exe
# that no component below accounts for.
set -euo pipefail

if [ "$#" -ne 4 ]; then
    echo "usage: $0 LINK_MAP SOURCES VERSION OUTPUT" >&2
    exit 2
fi
LINK_MAP=$1
SOURCES=$2
VERSION=$3
OUTPUT=$4

fail() {
    printf 'notices: %s\n' "$*" >&2
    exit 1
}

# The components, in the order the notices give them. An input of the map belongs to the first
# component whose pattern (an extended regular expression over the input's path, followed by
# the archive member in parentheses) matches it. A component that is part of another (PART_OF)
# is code that its parent's archives carry inside them: the members it matches are listed in its
# own part as well.
IDS=()
declare -A TITLE TARBALL PACKAGES PATTERN PART_OF WHERE TEXTS

# component ID TITLE TARBALL PACKAGES PATTERN [PART_OF WHERE]
# TARBALL names a line of SOURCES, or is -; PACKAGES are the Debian packages on this machine that
# the code comes from, the only ones that may own the inputs it matches.
component() {
    IDS+=("$1")
    TITLE[$1]=$2
    TARBALL[$1]=$3
    PACKAGES[$1]=$4
    PATTERN[$1]=$5
    PART_OF[$1]=${6:-}
    WHERE[$1]=${7:-}
    TEXTS[$1]=
}

# licence ID FILE [FROM TO]: FILE is a path inside the component's tarball, or an absolute path
# on this machine; FROM and TO cut out the lines from the first that matches FROM up to the next
# that matches TO, which is left out.
licence() {
    local id=$1
    shift
    local entry
    entry=$(printf '%s\x1f' "$@")
    TEXTS[$id]+=${entry%$'\x1f'}$'\x1e'
}

component sfml "SFML" sfml "" '/libsfml-[a-z]+(-s)?\.a\('
licence sfml license.md
component glad "glad (SFML's OpenGL loader)" sfml "" \
    '/libsfml-(window|graphics)-s\.a\((GlContext|WglContext|GLExtensions)\.cpp\.obj\)$' \
    sfml "SFML's source, extlibs/headers/glad"
licence glad extlibs/headers/glad/include/glad/gl.h '^\*\* Copyright' '^\*/$'
component minimp3 "minimp3 (SFML's MP3 reader)" sfml "" \
    '/libsfml-audio-s\.a\(SoundFileReaderMp3\.cpp\.obj\)$' \
    sfml "SFML's source, extlibs/headers/minimp3"
licence minimp3 extlibs/headers/minimp3/minimp3.h 'To the extent possible under law' '^\*/$'
component stb "stb_image and stb_image_write (SFML's image loading)" - libstb-dev \
    '/libsfml-graphics-s\.a\(ImageLoader\.cpp\.obj\)$' sfml "the headers of Debian's libstb-dev"
licence stb /usr/share/doc/libstb-dev/copyright
component vulkan "Vulkan headers (SFML's Vulkan surface)" - libvulkan-dev \
    '/libsfml-window-s\.a\(VulkanImplWin32\.cpp\.obj\)$' \
    sfml "the headers of Debian's libvulkan-dev"
licence vulkan /usr/share/doc/libvulkan-dev/copyright
licence vulkan /usr/share/common-licenses/Apache-2.0
component freetype "FreeType" freetype "" '/libfreetype\.a\('
licence freetype LICENSE.TXT
licence freetype docs/FTL.TXT
licence freetype src/base/fthash.c '^ \* Copyright' '^ \*/$'
component bdf "FreeType's BDF driver" freetype "" '/libfreetype\.a\(bdf\.c\.obj\)$' \
    freetype "FreeType's source, src/bdf"
licence bdf src/bdf/README '^License$' '^Credits$'
component pcf "FreeType's PCF driver" freetype "" '/libfreetype\.a\(pcf\.c\.obj\)$' \
    freetype "FreeType's source, src/pcf"
licence pcf src/pcf/README '^License$' '^Credits$'
component zlib "zlib (FreeType's gzip module)" freetype "" '/libfreetype\.a\(ftgzip\.c\.obj\)$' \
    freetype "FreeType's source, src/gzip"
licence zlib src/gzip/zlib.h 'Copyright \(C\)' 'The data format used by the zlib library'
component ogg "libogg" ogg "" '/libogg\.a\('
licence ogg COPYING
component vorbis "libvorbis" vorbis "" '/libvorbis(enc|file)?\.a\('
licence vorbis COPYING
component flac "FLAC" flac "" '/libFLAC\.a\('
licence flac COPYING.Xiph
component openal "OpenAL Soft" openal "" '/libOpenAL32\.a\('
licence openal COPYING
licence openal BSD-3Clause
component pffft "PFFFT (OpenAL Soft's FFT)" openal "" '/libOpenAL32\.a\(pffft\.cpp\.obj\)$' \
    openal "OpenAL Soft's source, common/pffft.cpp"
licence pffft LICENSE-pffft
component fmt "{fmt} (OpenAL Soft's text formatting)" openal "" \
    '/libOpenAL32\.a\((format|os)\.cc\.obj\)$' openal "OpenAL Soft's source, fmt-*"
licence fmt 'fmt-*/LICENSE'
component gcc "GCC's runtime libraries (libgcc, libstdc++)" - \
    "gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix" '^/usr/lib/gcc/x86_64-w64-mingw32/'
licence gcc /usr/share/doc/gcc-mingw-w64-base/copyright '^The following runtime libraries are' \
    '^The libbacktrace library'
licence gcc /usr/share/doc/gcc-mingw-w64-base/copyright '^GCC RUNTIME LIBRARY EXCEPTION$' \
    '^libquadmath'
component winpthreads "winpthreads (MinGW-w64's POSIX threads)" mingw-w64 mingw-w64-x86-64-dev \
    '^/usr/x86_64-w64-mingw32/lib/lib(win)?pthread\.a\('
licence winpthreads mingw-w64-libraries/winpthreads/COPYING
component mingw "MinGW-w64 runtime (start-up code, C runtime, import libraries)" mingw-w64 \
    mingw-w64-x86-64-dev '^/usr/x86_64-w64-mingw32/lib/'
licence mingw COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt

# What went into the exe: archive members, "ARCHIVE(MEMBER)", and objects named on their own,
# with ".." taken out of the paths. The game's own (named relative to the build folder, or
# inside it) are left out.
map_inputs() {
    local build
    build=$(cd "$(dirname "$LINK_MAP")" && pwd)
    awk -v build="$build/" '
        function normal(path,   parts, count, depth, i, out) {
            count = split(path, parts, "/")
            depth = 0
            for (i = 2; i <= count; i++) {
                if (parts[i] == "" || parts[i] == ".") continue
                if (parts[i] == "..") { if (depth > 0) depth--; continue }
                kept[++depth] = parts[i]
            }
            out = ""
            for (i = 1; i <= depth; i++) out = out "/" kept[i]
            return out
        }
        function emit(path, member) {
            if (substr(path, 1, 1) != "/") return
            path = normal(path)
            if (index(path, build) == 1) return
            print path member
        }
        /^Archive member included/ { members = 1; next }
        /^Discarded input sections/ { members = 0 }
        members && /^[^ \t]/ && match($1, /\([^()]*\)$/) {
            emit(substr($1, 1, RSTART - 1), substr($1, RSTART))
        }
        $1 == "LOAD" && $2 ~ /\.o(bj)?$/ { emit($2, "") }
    ' "$LINK_MAP" | sort -u
}

# The Debian packages that own each file, as "FILE<TAB>PACKAGE[, PACKAGE]"; files that no package
# owns, such as the libraries the build made, are left out.
owners() {
    local output
    output=$(dpkg-query -S "$@" 2>/dev/null || true)
    awk '/^[^ ]+(, [^ ]+)*: \// {
        split_at = index($0, ": /")
        print substr($0, split_at + 2) "\t" substr($0, 1, split_at - 1)
    }' <<<"$output"
}

source_line() {
    local name=$1
    awk -F '\t' -v name="$name" '$1 == name { print; found = 1; exit } END { exit !found }' \
        "$SOURCES" || fail "$SOURCES has no line for $name"
}

# Unpacks the licence files that the components take from each tarball, in one pass over it,
# into UNPACKED/NAME, NAME being the tarball's line in SOURCES.
unpack_texts() {
    local -A wanted
    local id entry file
    for id in "$@"; do
        while IFS= read -r -d $'\x1e' entry; do
            file=${entry%%$'\x1f'*}
            if [ "${file:0:1}" != / ]; then
                wanted[${TARBALL[$id]}]+="*/$file"$'\n'
            fi
        done <<<"${TEXTS[$id]}"
    done
    local name patterns
    for name in "${!wanted[@]}"; do
        mapfile -t patterns < <(sed '/^$/d' <<<"${wanted[$name]}")
        mkdir -p "$UNPACKED/$name"
        tar -xf "$(source_line "$name" | cut -f 6)" -C "$UNPACKED/$name" --strip-components=1 \
            --wildcards --no-wildcards-match-slash "${patterns[@]}" ||
            fail "the tarball of $name lacks one of: ${patterns[*]}"
    done
}

# One licence text, with Windows line ends left to the caller.
licence_text() {
    local id=$1 entry=$2 file from to
    IFS=$'\x1f' read -r file from to <<<"$entry"
    if [ "${file:0:1}" != / ]; then
        local matches
        # shellcheck disable=SC2206 # the file may be a pattern, such as fmt-*/LICENSE
        matches=("$UNPACKED/${TARBALL[$id]}/"$file)
        file=${matches[0]}
    fi
    [ -f "$file" ] || fail "$file is missing for ${TITLE[$id]}"
    local text
    text=$(cat "$file")
    text=${text//$'\r'/}
    if [ -n "$from" ]; then
        text=$(awk -v from="$from" -v to="$to" '
            inside && $0 ~ to { done = 1; exit }
            $0 ~ from { inside = 1 }
            inside { print }
            END { exit !done }' <<<"$text") ||
            fail "no lines from /$from/ to /$to/ in $file for ${TITLE[$id]}"
    fi
    [ -n "${text//[[:space:]]/}" ] || fail "$file gives no licence text for ${TITLE[$id]}"
    printf '%s\n' "$text"
}

# A heading and its lines, the lines after the first indented under it.
field() {
    local heading=$1
    shift
    printf '%-12s%s\n' "$heading" "$1"
    shift
    if [ "$#" -gt 0 ]; then
        printf '            %s\n' "$@"
    fi
}

origin() {
    local id=$1
    if [ -n "${WHERE[$id]}" ]; then
        field "Part of:" "${TITLE[${PART_OF[$id]}]}, from ${WHERE[$id]}"
    fi
    if [ -n "${PACKAGES[$id]}" ]; then
        local versions
        # shellcheck disable=SC2016 # dpkg-query's own fields
        local format='${Package} ${Version} (source package ${source:Package} ${source:Version})\n'
        # shellcheck disable=SC2086 # a list of package names
        mapfile -t versions < <(dpkg-query -W -f "$format" ${PACKAGES[$id]})
        field "Debian:" "${versions[@]}"
    fi
    if [ "${TARBALL[$id]}" != - ] && [ -z "${PART_OF[$id]}" ]; then
        local package release debian tarball patches
        IFS=$'\t' read -r _ package release _ debian tarball patches \
            <<<"$(source_line "${TARBALL[$id]}")"
        local suite=
        if [ "${release:0:1}" != = ]; then
            suite=" ($release)"
        fi
        field "Source:" "Debian's source package $package $debian$suite," \
            "its upstream tarball $(basename "$tarball")," \
            "SHA-256 $(sha256sum "$tarball" | cut -d ' ' -f 1)"
        local patch
        for patch in $patches; do
            field "Patched:" "with packaging/windows/patches/$patch from the game's source"
        done
    fi
}

# What the notices need from SOURCES and from dpkg is checked first, outside any command
# substitution, where a failure would not stop the script.
check_origins() {
    local id package
    for id in "$@"; do
        if [ "${TARBALL[$id]}" != - ]; then
            source_line "${TARBALL[$id]}" >/dev/null
        fi
        for package in ${PACKAGES[$id]}; do
            dpkg-query -W "$package" >/dev/null 2>&1 ||
                fail "the Debian package $package is not installed, for ${TITLE[$id]}"
        done
    done
}

title_with_version() {
    local id=$1
    if [ "${TARBALL[$id]}" != - ] && [ -z "${PART_OF[$id]}" ] && [ -z "${PACKAGES[$id]}" ]; then
        printf '%s %s\n' "${TITLE[$id]}" "$(source_line "${TARBALL[$id]}" | cut -f 4)"
    else
        printf '%s\n' "${TITLE[$id]}"
    fi
}

RULE='================================================================================'
THIN='--------------------------------------------------------------------------------'

main() {
    # A failed run leaves no notices behind, so that no zip takes an old one.
    rm -f "$OUTPUT"
    UNPACKED=$(mktemp -d)
    trap 'rm -rf "$UNPACKED"' EXIT

    local inputs
    mapfile -t inputs < <(map_inputs)
    [ "${#inputs[@]}" -gt 0 ] || fail "$LINK_MAP names nothing that went into the exe"

    local -A owner
    local file package files
    mapfile -t files < <(printf '%s\n' "${inputs[@]%%(*}" | sort -u)
    while IFS=$'\t' read -r file package; do
        [ -n "$file" ] && owner[$file]=$package
    done < <(owners "${files[@]}")

    # Each input to its component, and each component to what it holds.
    local -A held
    local input id unknown=() wrong=()
    for input in "${inputs[@]}"; do
        local primary=
        for id in "${IDS[@]}"; do
            if [[ $input =~ ${PATTERN[$id]} ]]; then
                if [ -n "${PART_OF[$id]}" ]; then
                    held[$id]+="${input##*/}"$'\n'
                elif [ -z "$primary" ]; then
                    primary=$id
                fi
            fi
        done
        if [ -z "$primary" ]; then
            unknown+=("$input")
            continue
        fi
        local archive=${input%%(*}
        held[$primary]+=${archive##*/}$'\n'
        local owned=()
        IFS=', ' read -ra owned <<<"${owner[$archive]:-}"
        for package in "${owned[@]}"; do
            if [[ " ${PACKAGES[$primary]} " != *" $package "* ]]; then
                wrong+=("$input belongs to $package, not to ${TITLE[$primary]}")
            fi
        done
    done
    if [ "${#unknown[@]}" -gt 0 ]; then
        fail "no component in $0 accounts for: ${unknown[*]}"
    fi
    if [ "${#wrong[@]}" -gt 0 ]; then
        fail "${wrong[*]}"
    fi
    local shown=()
    for id in "${IDS[@]}"; do
        if [ -n "${held[$id]:-}" ]; then
            shown+=("$id")
        fi
    done
    check_origins "${shown[@]}"
    unpack_texts "${shown[@]}"

    {
        printf 'Quorvane %s for Windows: the libraries inside quorvane.exe\n\n' "$VERSION"
        cat <<'EOF'
quorvane.exe is one program: the libraries below are linked into it. Each part names a
library, the files of it whose code the exe holds, where its source came from, and the
licence texts that come with it. The game's own licence is in LICENSE.

OpenAL Soft is under the GNU Library General Public License, which lets you rebuild the exe
with a changed OpenAL Soft. The game's source holds tools/build-windows.sh, which made this
exe on Debian from exactly the source tarballs named below, with the changes named below.
EOF
        for id in "${shown[@]}"; do
            printf '\n%s\n%s\n%s\n' "$RULE" "$(title_with_version "$id")" "$THIN"
            local linked
            mapfile -t linked < <(sort -u <<<"${held[$id]}" | sed '/^$/d' | paste -sd ' ' |
                fold -s -w 68 | sed 's/ *$//')
            field "Linked in:" "${linked[@]}"
            origin "$id"
            local entry
            while IFS= read -r -d $'\x1e' entry; do
                printf '\n'
                licence_text "$id" "$entry"
            done <<<"${TEXTS[$id]}"
        done
    } >"$UNPACKED/notices"
    sed 's/$/\r/' "$UNPACKED/notices" >"$OUTPUT"
}

main
