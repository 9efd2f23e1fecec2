# The frame, start-up and memory benchmarks. Run by hand (see bench/README.md), never by the tests.
# Without an Assets folder at hand, the frame benchmark paints one with the generator's library.
add_executable(quorvane_frame_bench FrameBench.cpp)
target_link_libraries(quorvane_frame_bench PRIVATE quorvane_main quorvane_art)
quorvane_use_build_flags(quorvane_frame_bench)
# Timed with the real pictures that the build paints.
add_dependencies(quorvane_frame_bench assets)

# The least a start-up can be: the same window and the same font, and none of the game; it takes
# only the shell's font finder and window depth from the game's library.
add_executable(quorvane_minimal_window MinimalWindow.cpp)
target_link_libraries(quorvane_minimal_window PRIVATE quorvane_main)
quorvane_use_build_flags(quorvane_minimal_window)

# The same with the game's sounds loaded: what opening the audio device costs.
add_executable(quorvane_sound_window MinimalWindow.cpp)
target_compile_definitions(quorvane_sound_window PRIVATE QUORVANE_WITH_SOUND)
target_link_libraries(quorvane_sound_window PRIVATE quorvane_main)
quorvane_use_build_flags(quorvane_sound_window)

# Preloaded into the game and the minimal window alike: notes the moment the first frame is shown.
# It stands in for GLX's buffer swap, so it exists only where SFML draws through GLX.
if(UNIX AND NOT APPLE)
    add_library(quorvane_first_frame_probe MODULE FirstFrameProbe.cpp)
    target_link_libraries(quorvane_first_frame_probe PRIVATE ${CMAKE_DL_LIBS} PkgConfig::X11)
    quorvane_use_build_flags(quorvane_first_frame_probe)
    # Preloaded beside it where the X connections are counted: notes who opens each.
    add_library(quorvane_connection_probe MODULE ConnectionProbe.cpp)
    target_link_libraries(quorvane_connection_probe PRIVATE ${CMAKE_DL_LIBS} PkgConfig::X11)
    quorvane_use_build_flags(quorvane_connection_probe)
endif()
