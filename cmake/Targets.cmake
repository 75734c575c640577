# Unity (jumbo) builds: a batch of sources compiled as one translation unit, so
# the shared headers and templates are parsed and instantiated once per batch
# rather than once per file. Every target is kept clash-free as a whole (no two
# files of a target define the same internal name), so any batch size works.
set(MW_UNITY_BATCH 32 CACHE STRING "Sources per unity batch (0: the whole target in one batch)")
# Test code is the larger half of the sources but runs for seconds in all: -Og
# compiles it in about half the time of -O2 and a fifth less than -O1 (the
# libraries it tests keep -O2). Not -O0: the library and template functions a test
# instantiates too (strings, JSON) are shared with the libraries, and the linker
# keeps the test's copy, which at -O0 made the gallery's run three times as slow;
# at -Og it runs a tenth slower than at -O1. Its precompiled header is built the
# same way, or GCC would not take it.
set(MW_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo,Release>:-Og>)
# A driver action answers false when a finger could not make it: a test that
# drops the answer would pass on a touch that never happened.
set(MW_TEST_WARNINGS -Werror=unused-result)

function(mw_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MW_UNITY_BATCH})
endfunction()

# Where each test program's counts go, summed after a CTest run.
set(MW_TEST_RESULTS "${CMAKE_BINARY_DIR}/test-results")

# The tests' sandboxes and key folders (made under TMPDIR) live in memory where
# the machine has a memory file system: thousands of them are made and taken
# away. Whether a write waits for the disk where it must not is the blocking
# rule's to say (kit/foundation/blocking_call.h), not the disk's speed.
set(MW_TEST_ENVIRONMENT "")
if(IS_DIRECTORY "/dev/shm")
  set(MW_TEST_ENVIRONMENT "TMPDIR=/dev/shm")
endif()

# One static library per source folder, its sources found by glob so that a new
# file needs no edit here. An empty folder still gives a library so the link
# lines stay the same while a layer is being grown.
function(mw_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  # An entry point (main.cpp) belongs to its executable, not to the library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "// no sources yet\n")
    set(sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/platform" "${CMAKE_SOURCE_DIR}/src")
  target_precompile_headers(${name} REUSE_FROM kit_pch)
  mw_unity(${name})
endfunction()

# One GoogleTest executable per test folder, registered with CTest as one test
# that runs the whole program through RunGTest.cmake: each failing test is still
# named, and a crash does not hide the tests after it. Its main is the tests'
# own (mw_test_main, made in tests/CMakeLists.txt), whose watchdog ends a test
# that hangs. A folder with no test source stops the configure: a moved or lost
# folder would otherwise drop its program, and the suite would pass without it.
function(mw_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "test program ${name}: no test source in ${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endif()
  add_executable(${name} ${sources})
  # For the configure's check of what the suite holds (tests/CMakeLists.txt).
  set_property(GLOBAL APPEND PROPERTY MW_TEST_PROGRAMS ${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock mw_test_main)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" "${CMAKE_SOURCE_DIR}/tests")
  target_precompile_headers(${name} REUSE_FROM test_pch)
  target_compile_options(${name} PRIVATE ${MW_TEST_OPTIMIZATION} ${MW_TEST_WARNINGS})
  mw_unity(${name})
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${name}>" "-DRESULTS=${MW_TEST_RESULTS}"
            "-DSUITE=${CMAKE_SOURCE_DIR}/tests/suite.cmake" -P "${CMAKE_SOURCE_DIR}/cmake/RunGTest.cmake")
  # Room for the runner to name a hang. The watchdog (tests/support/test_main.cpp)
  # ends a test that hangs 900 s after it started. The slowest program,
  # test_front_end, runs up to 22 minutes (1320 s) in the sanitizer build on a
  # busy 2-core machine: a hang in it is named within 1320 + 900 = 2220 s, under
  # the runner's limit for one start (2700 s, RunGTest.cmake) and this one
  # (3000 s). A program of under five minutes has room for three hangs. The
  # runner's limit ends what the watchdog cannot see, a hang outside every test
  # (a suite's set-up, a tear-down, the exit); in a first start it fires with
  # 300 s to spare.
  set_tests_properties(${name} PROPERTIES TIMEOUT 3000 ENVIRONMENT "${MW_TEST_ENVIRONMENT}")
endfunction()
