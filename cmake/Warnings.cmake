# One warning set for every target the project compiles. The code is clean under all of it;
# -Wshadow stays off, since constructors name their parameters after the fields they set.
function(quorvane_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion
                                                 -Wsign-conversion -Wold-style-cast)
    endif()
endfunction()
