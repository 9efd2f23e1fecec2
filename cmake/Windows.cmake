# The Windows program: started by a double-click, so it opens no console window beside the
# game. SFML's main library supplies the WinMain that a GUI executable starts in.
find_package(SFML ${SFML_VERSION_MAJOR} COMPONENTS ${QUORVANE_SFML_MAIN_COMPONENT} REQUIRED)
set_target_properties(quorvane PROPERTIES WIN32_EXECUTABLE TRUE)
target_link_libraries(quorvane PRIVATE ${QUORVANE_SFML_MAIN})

# The game calls the static OpenAL itself too, so the Windows libraries that OpenAL's WASAPI
# back-end calls must follow the game's own OpenAL on the link line.
if(SFML_STATIC_LIBRARIES AND SFML_VERSION VERSION_LESS 3)
    target_link_libraries(quorvane_compat PRIVATE avrt winmm ole32 uuid)
endif()

# The zip's notices name every library whose code went into the exe, so they are made from the
# linker's map of it, each time it is linked, with the licence texts from the libraries' source
# tarballs that tools/build-windows.sh lists in QUORVANE_WINDOWS_SOURCES.
set(QUORVANE_WINDOWS_SOURCES "" CACHE FILEPATH
    "The source tarballs of the libraries linked into quorvane.exe, for its notices")
set(QUORVANE_WINDOWS_NOTICES ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
if(QUORVANE_WINDOWS_SOURCES)
    set(QUORVANE_LINK_MAP ${CMAKE_BINARY_DIR}/quorvane.map)
    target_link_options(quorvane PRIVATE "LINKER:-Map=${QUORVANE_LINK_MAP}")
    set(notices_script ${PROJECT_SOURCE_DIR}/packaging/windows/notices.sh)
    add_custom_command(OUTPUT ${QUORVANE_WINDOWS_NOTICES}
        COMMAND bash ${notices_script} ${QUORVANE_LINK_MAP} ${QUORVANE_WINDOWS_SOURCES}
                ${PROJECT_VERSION} ${QUORVANE_WINDOWS_NOTICES}
        DEPENDS quorvane ${notices_script} ${QUORVANE_WINDOWS_SOURCES}
        COMMENT "Writing the notices of the libraries inside quorvane.exe"
        VERBATIM)
    add_custom_target(quorvane_notices ALL DEPENDS ${QUORVANE_WINDOWS_NOTICES})
endif()
