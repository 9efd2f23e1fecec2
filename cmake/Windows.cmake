# The Windows program: started by a double-click, so it opens no console window beside the
# game. SFML's main library supplies the WinMain that a GUI executable starts in.
find_package(SFML 2.5 COMPONENTS main REQUIRED)
set_target_properties(quorvane PROPERTIES WIN32_EXECUTABLE TRUE)
target_link_libraries(quorvane PRIVATE sfml-main)
