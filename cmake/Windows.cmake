# The Windows program: started by a double-click, so it opens no console window beside the
# game. SFML's main library supplies the WinMain that a GUI executable starts in.
find_package(SFML 2.5 COMPONENTS main REQUIRED)
set_target_properties(quorvane PROPERTIES WIN32_EXECUTABLE TRUE)
target_link_libraries(quorvane PRIVATE sfml-main)

# The game calls the static OpenAL itself too, so the Windows libraries that OpenAL's WASAPI
# back-end calls must follow the game's own OpenAL on the link line.
if(SFML_STATIC_LIBRARIES)
    target_link_libraries(quorvane_game PRIVATE avrt winmm ole32 uuid)
endif()
