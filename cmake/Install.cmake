# Installation and packaging rules.
#
# The layout is Debian's for games: the `quorvane` launcher in games/, the data in
# share/games/quorvane and the executable, which is not for the PATH, in lib/games/quorvane.
# The game reads its Assets relative to the working directory, so the launcher starts it inside
# the data folder.
#
# On Windows the game runs from a folder holding both the executable and the Assets, so
# none of the desktop layout below applies there: the zip is that folder.

# Both packages are rebuilt bit for bit from their source: CPack takes its times from
# SOURCE_DATE_EPOCH (cmake/SourceDate.cmake), a script after it removes what CMake's generators
# take from the building machine, and the folders that an install makes on its way get fixed
# modes rather than the builder's umask.
set(CPACK_QUORVANE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackPostBuild.cmake)
set(QUORVANE_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${QUORVANE_DIRECTORY_PERMISSIONS})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${QUORVANE_DIRECTORY_PERMISSIONS})

if(WIN32)
    # The notices name every library whose code went into the exe, so they are made from the
    # linker's map of it, each time it is linked, with the licence texts from the libraries'
    # source tarballs that tools/build-windows.sh lists in QUORVANE_WINDOWS_SOURCES.
    set(QUORVANE_WINDOWS_SOURCES "" CACHE FILEPATH
        "The source tarballs of the libraries linked into quorvane.exe, for its notices")
    set(QUORVANE_WINDOWS_NOTICES ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
    if(QUORVANE_WINDOWS_SOURCES)
        set(QUORVANE_LINK_MAP ${CMAKE_BINARY_DIR}/quorvane.map)
        target_link_options(quorvane PRIVATE "LINKER:-Map=${QUORVANE_LINK_MAP}")
        set(notices_script ${PROJECT_SOURCE_DIR}/packaging/windows/notices.py)
        add_custom_command(OUTPUT ${QUORVANE_WINDOWS_NOTICES}
            COMMAND /usr/bin/python3 ${notices_script} ${QUORVANE_LINK_MAP} ${QUORVANE_WINDOWS_SOURCES}
                    ${PROJECT_VERSION} ${QUORVANE_WINDOWS_NOTICES}
            DEPENDS quorvane ${notices_script} ${QUORVANE_WINDOWS_SOURCES}
            COMMENT "Writing the notices of the libraries inside quorvane.exe"
            VERBATIM)
        add_custom_target(quorvane_notices ALL DEPENDS ${QUORVANE_WINDOWS_NOTICES})
    endif()

    # Notepad before Windows 10 shows a text with bare line feeds as one line.
    set(QUORVANE_WINDOWS_TEXTS ${CMAKE_BINARY_DIR}/windows)
    configure_file(packaging/windows/README.txt.in ${QUORVANE_WINDOWS_TEXTS}/README.txt @ONLY
                   NEWLINE_STYLE CRLF)
    configure_file(LICENSE ${QUORVANE_WINDOWS_TEXTS}/LICENSE @ONLY NEWLINE_STYLE CRLF)

    install(CODE "
        if(NOT IS_DIRECTORY \"${CMAKE_BINARY_DIR}/Assets\")
            message(FATAL_ERROR \"${CMAKE_BINARY_DIR}/Assets is missing: \"
                                \"build the 'assets' target first\")
        endif()
        if(NOT EXISTS \"${QUORVANE_WINDOWS_NOTICES}\")
            message(FATAL_ERROR \"${QUORVANE_WINDOWS_NOTICES} is missing: configure with \"
                                \"QUORVANE_WINDOWS_SOURCES, as tools/build-windows.sh does\")
        endif()
    ")
    install(TARGETS quorvane RUNTIME DESTINATION .)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/Assets DESTINATION .)
    install(FILES ${QUORVANE_WINDOWS_TEXTS}/README.txt ${QUORVANE_WINDOWS_TEXTS}/LICENSE
                  ${QUORVANE_WINDOWS_NOTICES}
            DESTINATION .)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_NAME quorvane)
    set(QUORVANE_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/quorvane-${PROJECT_VERSION}-win64.zip)
    get_filename_component(CPACK_PACKAGE_FILE_NAME ${QUORVANE_WINDOWS_ZIP} NAME_WLE)
    # The zip holds one folder, named as the zip is.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_STRIP_FILES ON)
    include(CPack)
    return()
endif()

include(GNUInstallDirs)
find_program(QUORVANE_GZIP gzip REQUIRED)

set(QUORVANE_APP_ID io.github.quorvane.Quorvane)
# Relative to the install prefix. GNUInstallDirs knows no games folders, and its LIBDIR is
# lib/<triplet> under /usr on Debian, which is for libraries, not for a game.
set(QUORVANE_INSTALL_GAMESDIR games)
set(QUORVANE_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/quorvane)
set(QUORVANE_INSTALL_GAMELIBDIR lib/games/quorvane)
set(QUORVANE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvane)
# Written by the asset generator's `assets` target.
set(QUORVANE_GENERATED_ASSETS ${CMAKE_BINARY_DIR}/Assets)
set(QUORVANE_GENERATED_ICONS ${CMAKE_BINARY_DIR}/icons/hicolor)

configure_file(cmake/InstallEntryPoints.cmake.in ${CMAKE_BINARY_DIR}/InstallEntryPoints.cmake
               @ONLY)

install(CODE "
    foreach(generated \"${QUORVANE_GENERATED_ASSETS}\" \"${QUORVANE_GENERATED_ICONS}\")
        if(NOT IS_DIRECTORY \"\${generated}\")
            message(FATAL_ERROR \"\${generated} is missing: build the 'assets' target first\")
        endif()
    endforeach()
")
install(TARGETS quorvane RUNTIME DESTINATION ${QUORVANE_INSTALL_GAMELIBDIR})
# A stripping install (`cmake --install --strip`, and CPack's packages) also drops the compiler's
# notes and comments, as Debian's own packages do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                --strip-unneeded
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUORVANE_INSTALL_GAMELIBDIR}/quorvane\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
")
install(DIRECTORY ${QUORVANE_GENERATED_ASSETS} DESTINATION ${QUORVANE_INSTALL_GAMEDATADIR})
install(DIRECTORY ${QUORVANE_GENERATED_ICONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES packaging/${QUORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${QUORVANE_INSTALL_DOCDIR})
install(FILES packaging/quorvane.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quorvane)
install(SCRIPT ${CMAKE_BINARY_DIR}/InstallEntryPoints.cmake)

set(QUORVANE_MAINTAINER "Quorvane developers <quorvane@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade puzzle of throwing and bursting coloured bubbles")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Rows of coloured bubbles hang from the top of the board and new rows push in
faster as the score grows. The player pulls runs of one colour down and throws
them back under other columns; three or more of a colour burst, and the
bubbles below rise into the gaps and can set off further bursts.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game draws its texts in the system's Comic Sans MS, which fontconfig finds in this font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-comic-neue)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
