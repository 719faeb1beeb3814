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

# ksx_add_test_folder(<name> LIBS <libs>...) builds tests/<name>/*.cpp into one
# GoogleTest executable and registers its tests with ctest.
function(ksx_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  ksx_glob_sources(srcs tests/${name})
  if(NOT srcs)
    return()
  endif()
  # Every test program installs the layer hooks before its tests run and finds its files through
  # the support objects (tests/support/test_paths.h), compiled once for all test programs.
  add_executable(test_${name} ${srcs})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ksx_test_support ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The tests' own code is compiled at -O1 (after the build type's flags, so it wins): the engine
  # they link keeps the build's optimisation, and test sources, most of the build's work, compile
  # in about two thirds of the time they take at -O3.
  target_compile_options(test_${name} PRIVATE -O1)
  add_dependencies(test_${name} ksx_runtime_files)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "KSX13_RESOURCES=${KSX_BIN_DIR}")
endfunction()
