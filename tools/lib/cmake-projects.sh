# shellcheck shell=bash
# Used by build-windows.sh: sourced after setup-common.sh, never run on its own. Unpacks a
# library's source tarball and builds and installs it as a CMake project, quietly.

# Unpacks a tarball into a fresh folder and answers the source folder inside it.
unpack_source() {
    local tarball=$1 work=$2
    rm -rf "$work"
    mkdir -p "$work"
    tar -xf "$tarball" -C "$work"
    first_line find "$work" -mindepth 1 -maxdepth 1 -type d
}

# Configures, builds and installs one CMake project into its log; on failure shows the log's end.
cmake_install_quietly() {
    local what=$1 source_dir=$2 build_dir=$3
    shift 3
    local log_file=$build_dir.log
    if ! {
        # CMake 4 refuses projects that ask for a CMake older than 3.5, as some of these do;
        # older CMakes leave the setting unused.
        cmake -S "$source_dir" -B "$build_dir" -DCMAKE_POLICY_VERSION_MINIMUM=3.5 "$@" &&
            cmake --build "$build_dir" -j "$(build_jobs)" &&
            cmake --install "$build_dir"
    } >"$log_file" 2>&1; then
        tail -n 40 "$log_file" >&2
        log "building $what failed; the whole log is $log_file"
        return 1
    fi
}
