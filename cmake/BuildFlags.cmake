# The flags of every target compiled here, each kind on an interface target of its own, all
# gathered by quorvane_build_flags. quorvane_use_build_flags(target) gives them to a target.

# Warnings. The code is clean under all of them; -Wshadow stays off, since constructors name
# their parameters after the fields they set.
option(QUORVANE_WARNINGS_AS_ERRORS "Fail the build on any warning" OFF)
add_library(quorvane_warnings INTERFACE)
if(MSVC)
    target_compile_options(quorvane_warnings INTERFACE
        /W4 $<$<BOOL:${QUORVANE_WARNINGS_AS_ERRORS}>:/WX>)
else()
    target_compile_options(quorvane_warnings INTERFACE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wold-style-cast
        $<$<BOOL:${QUORVANE_WARNINGS_AS_ERRORS}>:-Werror>)
endif()

# The sanitizers: AddressSanitizer with its leak check, and UndefinedBehaviorSanitizer.
option(QUORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
add_library(quorvane_sanitizers INTERFACE)
if(QUORVANE_SANITIZE)
    target_compile_options(quorvane_sanitizers INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(quorvane_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# The hardening that Debian's dpkg-buildflags gives its packages (hardening=+all): a stack
# protector, fortified C library calls, a position-independent executable and a read-only
# relocation table bound at start-up. Every target has it, so the package is hardened whichever
# build it comes from.
#
# Off on Windows, where MinGW's stack protector needs a library of its own, and under the
# sanitizers, which replace the checked C library calls that fortification brings in.
if(WIN32 OR MSVC OR QUORVANE_SANITIZE)
    set(quorvane_hardening_default OFF)
else()
    set(quorvane_hardening_default ON)
endif()
option(QUORVANE_HARDENING "Build with the hardening flags of Debian's packages"
       ${quorvane_hardening_default})
add_library(quorvane_hardening INTERFACE)
if(QUORVANE_HARDENING)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set_target_properties(quorvane_hardening PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
    target_compile_options(quorvane_hardening INTERFACE
        -fstack-protector-strong -Wformat -Werror=format-security)
    # glibc's fortified calls need an optimised build and warn without one.
    target_compile_definitions(quorvane_hardening INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(quorvane_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# No folder of this machine in what the compiler writes: the debug information and the file
# names of the source and build folders are written relative to them, so the binaries, and the
# GNU build ID that hashes them, do not depend on where the tree was checked out or built. The
# build folder comes last, so that it wins for the files it holds when it lies in the source.
add_library(quorvane_reproducible INTERFACE)
if(NOT MSVC)
    target_compile_options(quorvane_reproducible INTERFACE
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

add_library(quorvane_build_flags INTERFACE)
target_link_libraries(quorvane_build_flags INTERFACE
    quorvane_warnings quorvane_sanitizers quorvane_hardening quorvane_reproducible)
target_compile_features(quorvane_build_flags INTERFACE cxx_std_17)

if(QUORVANE_SANITIZE)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/sanitizers ${CMAKE_BINARY_DIR}/sanitizers)
endif()

# Programs also take the sanitizers' default settings, so that a plain run already fails on
# the first report.
function(quorvane_use_build_flags target)
    target_link_libraries(${target} PRIVATE quorvane_build_flags)
    get_target_property(type ${target} TYPE)
    if(QUORVANE_SANITIZE AND type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE quorvane_sanitizer_defaults)
    endif()
endfunction()
