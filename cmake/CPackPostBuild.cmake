# Run by CPack after it has made a package and before it copies it into the build folder
# (CPACK_POST_BUILD_SCRIPTS): what CMake 3.25's generators leave to the machine that builds is
# put right here, so that a package depends only on its source and SOURCE_DATE_EPOCH
# (cmake/CPackProjectConfig.cmake).

# CPack writes a .deb's three members (debian-binary, control.tar.gz, data.tar.gz) to files
# first and gives the ar headers those files' modes, which follow the builder's umask. Each
# header's mode field is set to 644 in place; everything else of the package stays as CPack
# wrote it.
function(quorvane_fix_deb_member_modes deb)
    file(SIZE "${deb}" size)
    set(mode_field "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
    file(WRITE "${mode_field}" "100644  ")
    # After the 8-byte "!<arch>\n", each member is a 60-byte header and its data, padded to an
    # even length; the header holds the mode at byte 40 (8 bytes) and the size at byte 48.
    set(offset 8)
    while(offset LESS size)
        file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 40 8 mode)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${deb}: no ar member header at byte ${offset}")
        endif()
        if(NOT mode STREQUAL "100644  ")
            math(EXPR mode_offset "${offset} + 40")
            execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_offset} count=8 conv=notrunc
                                    status=none
                            INPUT_FILE "${mode_field}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
    file(REMOVE "${mode_field}")
endfunction()

# CPack's zip lists the files in the order the file system reads them, which differs between
# file systems and even between two folders of one, and records the builder's user and group.
# The zip is written again from CPack's staging folder with Info-ZIP's zip: the entries in
# sorted order, every time the source date, the modes of the install rules, and no owners (-X
# keeps no uid, gid or extra times). The DOS times that zip writes are local, hence TZ=UTC.
function(quorvane_write_zip_again zip)
    if(CPACK_INCLUDE_TOPLEVEL_DIRECTORY)
        # No install rule makes the top folder, so CPack gives it the umask's mode.
        file(CHMOD "${CPACK_TEMPORARY_DIRECTORY}" PERMISSIONS OWNER_READ OWNER_WRITE
             OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        get_filename_component(root "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
        get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
        set(pattern "${top}/*")
    else()
        set(root "${CPACK_TEMPORARY_DIRECTORY}")
        set(top "")
        set(pattern "*")
    endif()
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/${pattern}")
    list(APPEND entries ${top})
    list(SORT entries)
    set(list_file "${CPACK_TOPLEVEL_DIRECTORY}/zip-entries.txt")
    list(JOIN entries "\n" listed)
    file(WRITE "${list_file}" "${listed}\n")
    find_program(QUORVANE_ZIP zip)
    if(NOT QUORVANE_ZIP)
        message(FATAL_ERROR "Info-ZIP's zip is missing: install the package zip")
    endif()
    execute_process(COMMAND touch --no-dereference "--date=@$ENV{SOURCE_DATE_EPOCH}" ${entries}
                    WORKING_DIRECTORY "${root}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${zip}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            "${QUORVANE_ZIP}" -X -q -9 -@ "${zip}"
                    WORKING_DIRECTORY "${root}" INPUT_FILE "${list_file}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${list_file}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        quorvane_fix_deb_member_modes("${package}")
    elseif(package MATCHES "\\.zip$")
        quorvane_write_zip_again("${package}")
    endif()
endforeach()
