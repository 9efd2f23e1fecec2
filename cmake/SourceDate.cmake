# The one time that the packages may carry, SOURCE_DATE_EPOCH of the reproducible-builds
# conventions (seconds since 1970, UTC): what the caller set, else the last commit's time, else,
# outside a git checkout as in a source tarball, the time of the newest entry in
# packaging/changelog. So two builds of one commit stamp the same time, wherever and whenever
# they run. CPack includes this (cmake/CPackProjectConfig.cmake) every time it packs, so a commit
# made after the build was configured still counts.

# Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
function(quorvane_days_since_epoch out year month day)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
         "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    set(${out} ${days} PARENT_SCOPE)
endfunction()

# The time of the first (the newest) trailer line of a Debian changelog,
# " -- NAME <ADDRESS>  Fri, 18 Dec 2026 12:00:00 +0000".
function(quorvane_changelog_date out changelog)
    file(STRINGS "${changelog}" trailers REGEX "^ -- ")
    list(GET trailers 0 trailer)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(date_pattern "  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)")
    string(APPEND date_pattern " ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
    if(NOT trailer MATCHES "${date_pattern}")
        message(FATAL_ERROR "${changelog}: no date in its newest entry's line '${trailer}'")
    endif()
    set(fields day month_name year hours minutes seconds sign offset_hours offset_minutes)
    set(index 0)
    foreach(field IN LISTS fields)
        math(EXPR index "1 + ${index}")
        set(${field} "${CMAKE_MATCH_${index}}")
    endforeach()
    # Leading zeros taken off, so math() reads each field as a plain decimal number.
    foreach(field IN LISTS fields)
        string(REGEX REPLACE "^0+([0-9])" "\\1" ${field} "${${field}}")
    endforeach()
    list(FIND months ${month_name} month)
    if(month EQUAL -1)
        message(FATAL_ERROR "${changelog}: no month '${month_name}' in its newest entry's line")
    endif()
    math(EXPR month "${month} + 1")
    quorvane_days_since_epoch(days ${year} ${month} ${day})
    # The line gives local time; UTC is that less the offset.
    math(EXPR offset "${offset_hours} * 3600 + ${offset_minutes} * 60")
    if(sign STREQUAL "-")
        math(EXPR offset "-${offset}")
    endif()
    math(EXPR seconds
         "${days} * 86400 + ${hours} * 3600 + ${minutes} * 60 + ${seconds} - ${offset}")
    set(${out} ${seconds} PARENT_SCOPE)
endfunction()

function(quorvane_source_date out source_dir)
    set(date "$ENV{SOURCE_DATE_EPOCH}")
    set(origin "the caller's SOURCE_DATE_EPOCH")
    if(date STREQUAL "")
        # Only the checkout that holds this very tree: a source tarball unpacked inside some
        # other repository must not take that one's commit.
        find_program(QUORVANE_GIT git)
        if(QUORVANE_GIT)
            execute_process(COMMAND "${QUORVANE_GIT}" rev-parse --show-toplevel
                            WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE status
                            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(status EQUAL 0)
                file(REAL_PATH "${top}" top)
                file(REAL_PATH "${source_dir}" source)
            endif()
            if(status EQUAL 0 AND top STREQUAL source)
                execute_process(COMMAND "${QUORVANE_GIT}" log -1 --format=%ct
                                WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE status
                                OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
                set(origin "the last commit")
                if(NOT status EQUAL 0)
                    set(date "")
                endif()
            endif()
        endif()
    endif()
    if(date STREQUAL "")
        # A checkout that git cannot read, such as one owned by another user, would otherwise
        # give another date without a word.
        if(EXISTS "${source_dir}/.git")
            message(WARNING "git cannot give the last commit's time in ${source_dir}: the "
                            "packages take the date of packaging/changelog's newest entry")
        endif()
        quorvane_changelog_date(date "${source_dir}/packaging/changelog")
        set(origin "the newest entry of packaging/changelog")
    endif()
    if(NOT date MATCHES "^[0-9]+$")
        message(FATAL_ERROR "The source date from ${origin} is '${date}', not seconds since 1970")
    endif()
    set(${out} ${date} PARENT_SCOPE)
    set(${out}_ORIGIN "${origin}" PARENT_SCOPE)
endfunction()
