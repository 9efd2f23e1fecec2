# Read by CPack each time it packs (CPACK_PROJECT_CONFIG_FILE). It sets SOURCE_DATE_EPOCH for
# CPack and the tools it runs: CPack's Debian and ZIP generators then give every member and
# header that time rather than the clock's.
include("${CPACK_QUORVANE_SOURCE_DIR}/cmake/SourceDate.cmake")
quorvane_source_date(quorvane_date "${CPACK_QUORVANE_SOURCE_DIR}")
set(ENV{SOURCE_DATE_EPOCH} ${quorvane_date})
message(STATUS "Packing with SOURCE_DATE_EPOCH=${quorvane_date}, ${quorvane_date_ORIGIN}")
