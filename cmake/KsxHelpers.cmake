# Source lists are gathered per folder so that a new source file needs no CMake edit.
# ksx_glob_sources(<out-var> <folder>...) collects *.cpp under each existing folder.
function(ksx_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND result ${found})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The headers that nearly every test source includes (the test framework and the standard library
# headers the tests use most), precompiled once and force-included in every test source: reading
# them is most of a test source's compile time. ksx_test_pch (tests/CMakeLists.txt) builds them with
# the flags every test source compiles with; each test program reuses its file. The engine's own
# sources are not given them: a header included unasked can change which overload a call finds.
set(KSX_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib>
    <cstring> <filesystem> <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string>
    <string_view> <utility> <vector>)
option(KSX_TEST_PCH "Precompile the headers every test source includes (g++ only)" ON)
# g++ only: clang's precompiled file records the paths and times of the headers it was made from and
# checks them when it is used, so one that the compiler cache brings from another clone fails.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KSX_TEST_PCH OFF)
endif()

set(KSX_TEST_SHUFFLE_SEED 40614 CACHE STRING
    "Seed of the order of each test program's whole shuffled run (0: a new order each run)")

# ksx_add_test_folder(<name> LIBS <libs>...) builds tests/<name>/*.cpp into one
# GoogleTest executable and registers its tests with ctest.
function(ksx_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  ksx_glob_sources(srcs tests/${name})
  if(NOT srcs)
    return()
  endif()
  # Every test program finds its files through the support objects (tests/support/test_paths.h),
  # compiled once for all test programs; LIBS names what it links (tests/CMakeLists.txt).
  add_executable(test_${name} ${srcs})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ksx_test_paths ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The tests' own code is compiled at -O1 (after the build type's flags, so it wins): the engine
  # they link keeps the build's optimisation, and test sources, most of the build's work, compile
  # in about two thirds of the time they take at -O3.
  target_compile_options(test_${name} PRIVATE -O1)
  if(KSX_TEST_PCH)
    target_precompile_headers(test_${name} REUSE_FROM ksx_test_pch)
  endif()
  add_dependencies(test_${name} ksx_runtime_files)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "KSX13_RESOURCES=${KSX_BIN_DIR}")
  # ctest starts each test in a process of its own; this runs the whole program once more in one
  # process, its tests in a shuffled order (the seed is printed when one fails), so that a test that
  # leaves state behind or needs another test's state is found. The run is the longest of its
  # program, so its cost starts it among the first and it runs beside the single tests; the label
  # lets a run leave the whole-program runs out (ctest -LE whole-program).
  # The order of tests is no sanitizer's concern: the sanitizer tree runs each test once.
  if(KSX_SANITIZE)
    return()
  endif()
  # Every program passes in any order; the order of a normal build is still a fixed one
  # (KSX_TEST_SHUFFLE_SEED), so that a run's outcome does not depend on the draw. A build
  # configured with the seed 0 draws a new order each run and prints its seed; a failure it finds
  # is repeated with --gtest_shuffle --gtest_random_seed=<seed>.
  add_test(NAME test_${name}.WholeProgramShuffled COMMAND test_${name} --gtest_shuffle)
  set_tests_properties(test_${name}.WholeProgramShuffled PROPERTIES
    ENVIRONMENT "KSX13_RESOURCES=${KSX_BIN_DIR};GTEST_RANDOM_SEED=${KSX_TEST_SHUFFLE_SEED}" TIMEOUT 900
    COST 1000 LABELS whole-program)
endfunction()

# ksx_layer_uses(<folder> [USES <folder>...] [HEADERS <folder>...]) records the layer folders that
# <folder> uses: USES folders are linked (ksx_engine_library) and may be included; HEADERS folders
# are only included (types and names of a library that is loaded by name while the program runs).
# cmake/CheckLayers.cmake reads these calls from each folder's CMakeLists.txt and fails on an
# include of a folder that is not named, so keep each call on its own, without comments inside.
function(ksx_layer_uses folder)
  cmake_parse_arguments(ARG "" "" "USES;HEADERS" ${ARGN})
  set_property(GLOBAL PROPERTY KSX_USES_${folder} ${ARG_USES})
endfunction()

# ksx_library_of(<out-var> <folder>...) gives the library targets of layer folders: the libraries
# below the engine by their own names (cmake/KsxLayers.cmake), the engine's as ksx_<folder>.
function(ksx_library_of out)
  set(result)
  foreach(folder IN LISTS ARGN)
    if(DEFINED KSX_LIBRARY_${folder})
      list(APPEND result ${KSX_LIBRARY_${folder}})
    else()
      list(APPEND result ksx_${folder})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ksx_engine_library(<folder> USES <folder>... [HEADERS <folder>...]) builds every .cpp below
# <folder> (except the programs' main files) into the static library ksx_<folder>, linked with the
# libraries of the folders it uses. The host layer and the base library stand under every engine
# library and need not be named.
function(ksx_engine_library folder)
  ksx_layer_uses(${folder} ${ARGN})
  cmake_parse_arguments(ARG "" "" "USES;HEADERS" ${ARGN})
  ksx_glob_sources(sources ${folder})
  list(FILTER sources EXCLUDE REGEX "/app/(graph_editor_)?main\\.cpp$")
  ksx_library_of(uses ${ARG_USES})
  add_library(ksx_${folder} STATIC ${sources})
  target_include_directories(ksx_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(ksx_${folder} PUBLIC ${uses} Ksx13Zul ksx13host)
  add_dependencies(ksx_${folder} ksx_layer_check)
endfunction()
