# shellcheck shell=bash
# Used by build-windows.sh and test-releases.sh: sourced after setup-common.sh and cache.sh,
# never run on its own. Knows the machine's Debian mirror and fetches the upstream tarballs of
# Debian's source packages into the cache outside the clone. Sourcing it only defines; what
# needs the mirror fails, saying so, when the machine names none.

# The mirror that the machine's own apt set-up names for Debian's main archive.
machine_mirror() {
    local uri
    uri=$({ grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources || true; } |
        awk '{ print $2 }' | grep -v security | head -n 1 || true)
    if [ -z "$uri" ]; then
        uri=$({ grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list || true; } |
            sed -E 's/^deb +(\[[^]]*\] +)?([^ ]+).*/\2/' | grep -v security | head -n 1 || true)
    fi
    printf '%s\n' "$uri"
}
MIRROR=${QUORVANE_DEBIAN_MIRROR:-$(machine_mirror)}

# Fails, saying what to do, when there is no mirror to fetch from.
require_mirror() {
    if [ -z "$MIRROR" ]; then
        log "no Debian mirror in the machine's apt sources; set QUORVANE_DEBIAN_MIRROR"
        return 1
    fi
}
# shellcheck disable=SC2034 # for the scripts that source this file
SOURCE_PACKAGES=(ca-certificates debian-archive-keyring xz-utils patch)

# Debian's source packages come through a private list of deb-src lines, so the machine's own
# apt sources stay as they are.
SOURCE_APT=$CACHE_ROOT/sources/apt
source_apt_options() {
    printf '%s\n' -o "Dir::State::Lists=$SOURCE_APT/lists" -o "Dir::Cache=$SOURCE_APT" \
        -o "Dir::Etc::SourceList=$SOURCE_APT/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
}

# The suites of the machine's own apt sources, but the security archive's: the toolchain that
# the Windows build links in comes from them, and its source from there too.
machine_suites() {
    {
        grep -hs '^Suites:' /etc/apt/sources.list.d/*.sources | cut -d ' ' -f 2- | tr ' ' '\n'
        grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
            sed -E 's/^deb +(\[[^]]*\] +)?[^ ]+ +([^ ]+).*/\2/'
    } | grep -v -e security -e '^$' || true
}

# The libraries' own releases, and the machine's. Read afresh once a day, since an old list
# names files that the mirror has since dropped, and whenever the suites change.
read_source_lists() {
    require_mirror || return 1
    mkdir -p "$SOURCE_APT/lists/partial" "$SOURCE_APT/archives/partial"
    local suites suite_name wanted=""
    suites=$( { printf '%s\n' bookworm trixie; machine_suites; } | sort -u)
    for suite_name in $suites; do
        wanted+="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
        wanted+=" $MIRROR $suite_name main"$'\n'
    done
    if [ -n "$(find "$SOURCE_APT/updated" -mmin -1440 2>/dev/null)" ] &&
        [ "$wanted" = "$(cat "$SOURCE_APT/sources.list" 2>/dev/null)"$'\n' ]; then
        return 0
    fi
    local apt_options
    mapfile -t apt_options < <(source_apt_options)
    printf '%s' "$wanted" >"$SOURCE_APT/sources.list"
    log "reading Debian's source package lists"
    apt-get "${apt_options[@]}" update >&2
    touch "$SOURCE_APT/updated"
}

# apt's name for a source package of a release: a suite (bookworm) or an exact Debian version
# (=10.0.0-3).
source_request() {
    local package=$1 release=$2
    if [ "${release:0:1}" = = ]; then
        printf '%s\n' "$package$release"
    else
        printf '%s\n' "$package/$release"
    fi
}

# The Debian version, epoch included, of the source package in that release.
source_version() {
    local package=$1 release=$2
    read_source_lists || return 1
    local apt_options request output
    mapfile -t apt_options < <(source_apt_options)
    request=$(source_request "$package" "$release")
    output=$(apt-get "${apt_options[@]}" source --print-uris "$request" 2>&1)
    output=$(sed -n "s/^Selected version '\([^']*\)'.*/\1/p" <<<"$output")
    if [ -z "$output" ]; then
        output=${release#=}
    fi
    printf '%s\n' "$output"
}

# Some files of a source package are missing from the mirror; apt then fails although the .orig
# tarball arrived, so the tarball's presence decides.
cached_tarball() {
    local package=$1 version=$2 found
    found=$(find "$CACHE_ROOT/sources" -maxdepth 1 -name "${package}_${version}*.orig.tar.*" \
        ! -name '*.asc' 2>/dev/null || true)
    printf '%s\n' "${found%%$'\n'*}"
}

# Answers the path of the package's upstream tarball of that version, fetched if need be, from a
# release as source_request takes it.
fetch_source() {
    local package=$1 release=$2 version=$3
    local sources=$CACHE_ROOT/sources
    mkdir -p "$sources"
    local tarball
    tarball=$(cached_tarball "$package" "$version")
    if [ -z "$tarball" ]; then
        read_source_lists || return 1
        local apt_options request
        mapfile -t apt_options < <(source_apt_options)
        request=$(source_request "$package" "$release")
        log "fetching the source package $package from $release"
        (cd "$sources" && apt-get "${apt_options[@]}" source --download-only "$request" >&2) ||
            log "apt-get source $package/$release fetched not every file; the tarball decides"
        tarball=$(cached_tarball "$package" "$version")
        if [ -z "$tarball" ]; then
            log "no ${package}_${version} tarball arrived: has $release moved to another version?"
            return 1
        fi
    fi
    printf '%s\n' "$tarball"
}
