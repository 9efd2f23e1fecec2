# The hardening that Debian's dpkg-buildflags gives its packages (hardening=+all): a stack
# protector, fortified C library calls, a position-independent executable and a read-only
# relocation table bound at start-up. It applies to everything built here, so the package is
# hardened whichever build it comes from.
#
# Off on Windows, where MinGW's stack protector needs a library of its own, and under the
# sanitizers, which replace the checked C library calls that fortification brings in.
include(CheckPIESupported)

if(WIN32 OR MSVC OR QUORVANE_SANITIZE)
    set(quorvane_hardening_default OFF)
else()
    set(quorvane_hardening_default ON)
endif()
option(QUORVANE_HARDENING "Build with the hardening flags of Debian's packages"
       ${quorvane_hardening_default})

if(QUORVANE_HARDENING)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    # glibc's fortified calls need an optimised build and warn without one.
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
