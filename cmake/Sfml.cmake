# SFML 2.5 or newer, 3 included. SFML 3's package answers only a request for major version 3 and
# names its targets SFML::Graphics and so on; SFML 2's names them sfml-graphics and so on. The
# target quorvane_sfml stands for whichever was found, and QUORVANE_SFML_MAIN for the library
# that gives a Windows GUI program its WinMain.
find_package(SFML 3 COMPONENTS Graphics Window Audio System QUIET)
if(SFML_FOUND)
    set(QUORVANE_SFML_TARGETS SFML::Graphics SFML::Window SFML::Audio SFML::System)
    set(QUORVANE_SFML_MAIN_COMPONENT Main)
    set(QUORVANE_SFML_MAIN SFML::Main)
else()
    find_package(SFML 2.5 COMPONENTS graphics window audio system REQUIRED)
    set(QUORVANE_SFML_TARGETS sfml-graphics sfml-window sfml-audio sfml-system)
    set(QUORVANE_SFML_MAIN_COMPONENT main)
    set(QUORVANE_SFML_MAIN sfml-main)
    # SFML 2 plays through OpenAL, whose context tells whether a device opened.
    find_package(OpenAL REQUIRED)
endif()
message(STATUS "Building against SFML ${SFML_VERSION}")

add_library(quorvane_sfml INTERFACE)
target_link_libraries(quorvane_sfml INTERFACE ${QUORVANE_SFML_TARGETS})
