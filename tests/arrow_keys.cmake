# The arrow keys' table (arrow_keys.tsv), embedded as a string literal in the test programs that
# read it: the same cases for every backend, and no file to find at run time, under Wine least of
# all. vestora_arrow_keys_table(target) lets a target include it (arrow_keys_table.h does).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/tests/arrow_keys.tsv)
file(READ ${PROJECT_SOURCE_DIR}/tests/arrow_keys.tsv vestora_arrow_keys)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/arrow_keys.tsv.inc
     CONTENT "R\"table(${vestora_arrow_keys})table\"\n" @ONLY)

function(vestora_arrow_keys_table target)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
endfunction()
