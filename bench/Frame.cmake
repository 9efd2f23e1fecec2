# The frame, start-up and memory benchmarks. Run by hand (see bench/README.md), never by the tests.
# Without an Assets folder at hand, the frame benchmark paints one with the generator's library.
add_executable(quorvane_frame_bench FrameBench.cpp)
target_link_libraries(quorvane_frame_bench PRIVATE quorvane_game quorvane_art)
quorvane_warnings(quorvane_frame_bench)
# Timed with the real pictures when the build paints them.
if(TARGET assets)
    add_dependencies(quorvane_frame_bench assets)
endif()

# The least a start-up can be: the same window and the same font, and none of the game.
add_executable(quorvane_minimal_window MinimalWindow.cpp)
target_link_libraries(quorvane_minimal_window PRIVATE quorvane_layout quorvane_compat quorvane_font)
quorvane_warnings(quorvane_minimal_window)

# The same with the game's sounds loaded: what opening the audio device costs.
add_executable(quorvane_sound_window MinimalWindow.cpp)
target_compile_definitions(quorvane_sound_window PRIVATE QUORVANE_WITH_SOUND)
target_link_libraries(quorvane_sound_window PRIVATE quorvane_layout quorvane_compat quorvane_font)
quorvane_warnings(quorvane_sound_window)

# Preloaded into the game and the minimal window alike: notes the moment the first frame is shown.
# It stands in for GLX's buffer swap, so it exists only where SFML draws through GLX.
if(UNIX AND NOT APPLE)
    add_library(quorvane_first_frame_probe MODULE FirstFrameProbe.cpp)
    target_link_libraries(quorvane_first_frame_probe PRIVATE ${CMAKE_DL_LIBS} X11)
    quorvane_warnings(quorvane_first_frame_probe)
endif()
