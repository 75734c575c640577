# Checks that every C++ file of the repository is as clang-format writes it
# with the repository's .clang-format: a formatting change then never hides in
# a change of behaviour. `make format` writes them so.
#
#   cmake -DSOURCE_DIR=<repository> [-DCLANG_FORMAT=<program>] -P CheckFormat.cmake
#     fails naming each file clang-format would change.
cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT clang-format REQUIRED)
endif()

# The files git keeps, so that builds, dependencies and scratch files inside
# the tree are never taken for the project's own; in a copy without git, the
# C++ files of the project's own folders.
find_program(GIT_PROGRAM git)
set(listing 1)
if(GIT_PROGRAM)
  execute_process(COMMAND "${GIT_PROGRAM}" ls-files -- "*.cpp" "*.h"
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE listed RESULT_VARIABLE listing
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(listing EQUAL 0 AND NOT listed STREQUAL "")
  string(REPLACE "\n" ";" files "${listed}")
else()
  set(files "")
  foreach(folder IN ITEMS bench platform src tests tools)
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    list(FILTER found EXCLUDE REGEX "/node_modules/")
    list(APPEND files ${found})
  endforeach()
endif()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ files found in ${SOURCE_DIR}")
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" ERROR_VARIABLE complaints RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${complaints}")
  set(unformatted "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "" file "${line}")
    list(APPEND unformatted "${file}")
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  list(LENGTH unformatted bad)
  if(bad EQUAL 0)
    message(FATAL_ERROR "clang-format failed:\n${complaints}")
  endif()
  list(JOIN unformatted "\n  " named)
  message(FATAL_ERROR "${bad} of ${count} C++ files are not formatted (make format writes them):\n  ${named}")
endif()
message(STATUS "all ${count} C++ files are formatted")
