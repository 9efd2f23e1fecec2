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

# The application manifest, compiled in by MinGW's windres: it makes the process aware of each
# monitor's DPI before anything runs, so that the desktop is asked in device pixels.
enable_language(RC)
target_sources(quorvane PRIVATE ${PROJECT_SOURCE_DIR}/packaging/windows/quorvane.rc)
# windres reads the manifest through the .rc, which CMake does not scan for what it includes.
set_source_files_properties(${PROJECT_SOURCE_DIR}/packaging/windows/quorvane.rc PROPERTIES
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/quorvane.exe.manifest)
