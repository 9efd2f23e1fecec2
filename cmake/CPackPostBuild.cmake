# Run by CPack after it has made a package and before it copies it into the build folder
# (CPACK_POST_BUILD_SCRIPTS): what CMake 3.25's generators leave to the machine that builds is
# put right here by Debian's strip-nondeterminism, so that a package depends only on its source
# and SOURCE_DATE_EPOCH (cmake/CPackProjectConfig.cmake).

# Debian's strip-nondeterminism, which Debian's own package builds run on what they make.
find_program(QUORVANE_STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT QUORVANE_STRIP_NONDETERMINISM)
    message(FATAL_ERROR "strip-nondeterminism is missing: install the package strip-nondeterminism")
endif()

# CPack writes a .deb's three members (debian-binary, control.tar.gz, data.tar.gz) to files
# first and gives the ar headers those files' modes, which follow the builder's umask. Its ar
# handler gives each header mode 644, owner 0 and the source date, which CPack's own tar
# members already carry.
function(quorvane_fix_deb_member_modes deb)
    execute_process(COMMAND "${QUORVANE_STRIP_NONDETERMINISM}" --normalizers=+ar --type ar
                            --timestamp "$ENV{SOURCE_DATE_EPOCH}" "${deb}"
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# CPack's zip lists the files in the order the file system reads them, which differs between
# file systems and even between two folders of one, gives its entries the modes that the umask
# left and records the builder's user and group. The zip handler sorts the entries, gives each
# the source date, mode 755 where it may be run (the folders and the exe) and 644 elsewhere, and
# clears the owners and times of the extra fields. The DOS times that it writes are local, hence
# TZ=UTC.
function(quorvane_fix_zip zip)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${QUORVANE_STRIP_NONDETERMINISM}"
                            --type zip --timestamp "$ENV{SOURCE_DATE_EPOCH}" "${zip}"
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        quorvane_fix_deb_member_modes("${package}")
    elseif(package MATCHES "\\.zip$")
        quorvane_fix_zip("${package}")
    endif()
endforeach()
