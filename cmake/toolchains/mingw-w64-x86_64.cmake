# Cross-compiles for 64-bit Windows with Debian's MinGW-w64. The posix thread model is the one
# whose runtime has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come only from the MinGW root and the prefixes that
# the caller adds (QUORVANE_WINDOWS_PREFIX), never from the Linux system; programs run here.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
if(DEFINED ENV{QUORVANE_WINDOWS_PREFIX})
    list(APPEND CMAKE_FIND_ROOT_PATH $ENV{QUORVANE_WINDOWS_PREFIX})
    list(APPEND CMAKE_PREFIX_PATH $ENV{QUORVANE_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One executable with no DLL beside it: the C and C++ runtimes and winpthread go inside. Its PE
# header gets no link time, so that it depends only on its source.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

# Every project built with this file, the libraries of tools/build-windows.sh among them, writes
# its source and build folders' paths relative to them, so that nothing compiled in, such as a
# __FILE__ or the debug information, can carry the cache's folder, which follows the builder's
# home.
foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_INIT
        "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
endforeach()
