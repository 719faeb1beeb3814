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

option(KSX_TEST_EACH_ALONE "Register each unit test with ctest too, to run in a process of its own" OFF)
set(KSX_TEST_SHUFFLE_SEED 40614 CACHE STRING
    "Seed of the order of each test program's whole shuffled run (0: a new order each run)")

# Sources are compiled in batches: each batch is one generated source that includes up to a given
# number of sources of one folder, so the headers they share are read and compiled once per batch
# rather than once per source; reading headers is most of a source's compile time. A batch holds
# the sources of one folder, in name order; a folder with fewer than half a batch of sources joins
# its parent folder's batches. A source added last in its folder thus changes only that folder's
# last batch. The generated sources name what they include relative to the checkout
# ("stats/glm/glm_fit.cpp" through the checkout's include folder), so they are the same in every
# clone and the compiler cache shares them; the compiler reports each source under its own path.
# Sources of one folder that share a batch share one translation unit: two of them must not define
# the same name with internal linkage (an unnamed namespace or static), nor leave a macro defined.
#
# The engine's sources (every library from the host layer up) come in batches of
# KSX_SOURCE_BATCH_SIZE, the test sources in batches of KSX_TEST_BATCH_SIZE; 1 compiles every
# source on its own (which also shows a source that misses an include of its own).
set(KSX_TEST_BATCH_SIZE 12 CACHE STRING "Test sources compiled together in one batch (1: each alone)")
set(KSX_SOURCE_BATCH_SIZE 8 CACHE STRING "Engine sources compiled together in one batch (1: each alone)")

# ksx_batches(<out-var> <target> <root> <size> <sources>...) writes batches of <size> of the
# sources of <target>, all below the checkout folder <root>, into the build folder and gives their
# paths.
function(ksx_batches out target root size)
  math(EXPR least "(${size} + 1) / 2")
  # The subfolders of a ksx_subfolder_order keep batches of their own, however few their sources,
  # so that the link-level check finds each one's objects (tests/CMakeLists.txt).
  string(REGEX REPLACE "/.*$" "" layer "${root}")
  get_property(ordered GLOBAL PROPERTY KSX_SUBFOLDER_ORDER_${layer})
  set(apart)
  foreach(sub IN LISTS ordered)
    list(APPEND apart ${layer}/${sub})
  endforeach()
  # Each source's group is its folder, or the nearest folder above that has at least half a batch
  # of sources below it (counting the folders that join it), and at the latest <root>.
  set(relative)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    list(APPEND relative ${rel})
  endforeach()
  list(SORT relative)
  set(groups)
  foreach(rel IN LISTS relative)
    get_filename_component(dir ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER ${dir} key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
      list(APPEND groups ${dir})
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
    list(APPEND members_${key} ${rel})
  endforeach()
  # Deepest folders first, so that a small folder's sources reach its parent before the parent is
  # weighed.
  set(depth 8)
  set(kept)
  while(depth GREATER 0)
    foreach(dir IN LISTS groups)
      string(REGEX MATCHALL "/" slashes ${dir})
      list(LENGTH slashes level)
      if(NOT level EQUAL depth)
        continue()
      endif()
      string(MAKE_C_IDENTIFIER ${dir} key)
      if(dir STREQUAL root OR count_${key} GREATER_EQUAL least OR dir IN_LIST apart)
        list(APPEND kept ${dir})
        continue()
      endif()
      get_filename_component(parent ${dir} DIRECTORY)
      string(MAKE_C_IDENTIFIER ${parent} pkey)
      if(NOT DEFINED count_${pkey})
        set(count_${pkey} 0)
        list(APPEND groups ${parent})
      endif()
      math(EXPR count_${pkey} "${count_${pkey}} + ${count_${key}}")
      list(APPEND members_${pkey} ${members_${key}})
    endforeach()
    math(EXPR depth "${depth} - 1")
  endwhile()
  # The root folder itself (depth 0).
  string(MAKE_C_IDENTIFIER ${root} rkey)
  if(DEFINED count_${rkey} AND NOT root IN_LIST kept)
    list(APPEND kept ${root})
  endif()
  list(SORT kept)
  set(batches)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  foreach(dir IN LISTS kept)
    string(MAKE_C_IDENTIFIER ${dir} key)
    set(members ${members_${key}})
    list(SORT members)
    string(REGEX REPLACE "^tests/?" "" name "${dir}")
    string(MAKE_C_IDENTIFIER "${name}" name)
    if(name STREQUAL "")
      set(name top)
    endif()
    set(index 0)
    set(content "")
    set(in_batch 0)
    list(LENGTH members total)
    foreach(rel IN LISTS members)
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      math(EXPR total "${total} - 1")
      if(in_batch EQUAL size OR total EQUAL 0)
        math(EXPR index "${index} + 1")
        set(batch ${folder}/${name}_${index}.cpp)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
        list(APPEND batches ${batch})
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# ksx_test_batches(<out-var> <target> <sources>...) writes the batch sources of the test program
# <target> (sources below one folder tests/<name>) and gives their paths.
function(ksx_test_batches out target)
  list(GET ARGN 0 first)
  file(RELATIVE_PATH first ${CMAKE_SOURCE_DIR} ${first})
  string(REGEX MATCH "^tests/[^/]+" root ${first})
  ksx_batches(batches ${target} ${root} ${KSX_TEST_BATCH_SIZE} ${ARGN})
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# The engine sources that are compiled on their own, never in a batch (regular expressions matched
# against the path relative to the checkout), each with its reason: cmake/UnbatchedSources.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/UnbatchedSources.cmake)

# ksx_add_batched_sources(<target> <root> <sources>...) adds the sources (all below the checkout
# folder <root>) to <target>, in batches of KSX_SOURCE_BATCH_SIZE, except those of
# KSX_UNBATCHED_SOURCES, which are added as they are. In a tree with the fuzz targets
# (KSX_BUILD_FUZZ), the sources of KSX_FUZZED_SOURCES come in batches of their own, instrumented for
# libFuzzer's coverage. The sources themselves are not listed in the target: a batch includes them,
# and the compiler's dependency list names them.
# ksx_lay_out_session_functions(<target>) links the program or library <target> with the
# functions that start-up, a short console session and its end run laid out side by side at the
# front of its code, in the order of cmake/session_functions.txt (their names as the compiler spells
# them; scripts/session_functions.sh writes the file from sessions that valgrind follows, for the
# program and its libraries at once). A name the target does not have is passed over; a function
# that is not named keeps its place behind them. Only with KSX_LAY_OUT_FUNCTIONS (CMakeLists.txt).
function(ksx_lay_out_session_functions target)
  if(KSX_LAY_OUT_FUNCTIONS)
    set(order ${CMAKE_SOURCE_DIR}/cmake/session_functions.txt)
    target_link_options(${target} PRIVATE -Wl,--symbol-ordering-file=${order} -Wl,--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
  endif()
endfunction()

# ksx_note_batch_unit(<target> <root> <size> <sources>...) notes sources of <target> that its
# batches of <size> take: the private-name check (scripts/check_private_names.py, the test
# PrivateNames) forms the same groups of them as ksx_batches and holds the private names of each
# group apart. The notes become the file batch_units.txt of the build folder (CMakeLists.txt).
function(ksx_note_batch_unit target root size)
  set(relative)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    list(APPEND relative ${rel})
  endforeach()
  if(relative)
    set_property(GLOBAL APPEND_STRING PROPERTY KSX_BATCH_UNITS "${target}\t${root}\t${size}\t${relative}\n")
  endif()
endfunction()

function(ksx_add_batched_sources target root)
  # A section for each function, for the layout of the program's code (CMakeLists.txt); the
  # libraries and modules lay theirs out as the program does.
  if(KSX_LAY_OUT_FUNCTIONS)
    target_compile_options(${target} PRIVATE -ffunction-sections)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      ksx_lay_out_session_functions(${target})
    endif()
  endif()
  set(batched)
  set(alone)
  set(fuzzed_batched)
  set(fuzzed_alone)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    set(kind batched)
    foreach(pattern IN LISTS KSX_UNBATCHED_SOURCES)
      if(rel MATCHES "${pattern}")
        set(kind alone)
      endif()
    endforeach()
    if(KSX_BUILD_FUZZ)
      foreach(pattern IN LISTS KSX_FUZZED_SOURCES)
        if(rel MATCHES "${pattern}")
          set(kind fuzzed_${kind})
        endif()
      endforeach()
    endif()
    list(APPEND ${kind} ${src})
  endforeach()
  ksx_note_batch_unit(${target} ${root} ${KSX_SOURCE_BATCH_SIZE} ${batched})
  ksx_note_batch_unit(${target}_fuzzed ${root} ${KSX_SOURCE_BATCH_SIZE} ${fuzzed_batched})
  # The fuzzed sources, in batches of their own; those to be compiled alone in a batch of one each
  # (the instrumentation is set on the batches, so that a module of the same folder that compiles
  # one of them again gets its plain copy).
  set(size ${KSX_SOURCE_BATCH_SIZE})
  if(size LESS 1)
    set(size 1)
  endif()
  set(fuzzed_batches)
  if(fuzzed_batched)
    ksx_batches(some ${target}_fuzzed ${root} ${size} ${fuzzed_batched})
    list(APPEND fuzzed_batches ${some})
  endif()
  if(fuzzed_alone)
    ksx_batches(some ${target}_fuzzed_alone ${root} 1 ${fuzzed_alone})
    list(APPEND fuzzed_batches ${some})
  endif()
  if(fuzzed_batches)
    set_source_files_properties(${fuzzed_batches} PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
    target_sources(${target} PRIVATE ${fuzzed_batches})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
  if(KSX_SOURCE_BATCH_SIZE LESS_EQUAL 1)
    target_sources(${target} PRIVATE ${batched} ${alone})
    return()
  endif()
  if(batched)
    ksx_batches(batches ${target} ${root} ${KSX_SOURCE_BATCH_SIZE} ${batched})
    target_sources(${target} PRIVATE ${batches})
    # The batches include the sources through the checkout folder.
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    # g++ warns of a type (external linkage) that holds a type of an unnamed namespace when the two
    # are in an included file rather than the compiled one, as a header shared by several sources
    # would make it a different type in each; a batch includes each source once.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_sources(${target} PRIVATE ${alone})
endfunction()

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
  ksx_note_batch_unit(test_${name} tests/${name} ${KSX_TEST_BATCH_SIZE} ${srcs})
  if(KSX_TEST_BATCH_SIZE GREATER 1)
    ksx_test_batches(batches test_${name} ${srcs})
    add_executable(test_${name} ${batches} ${srcs})
    set_source_files_properties(${srcs} PROPERTIES HEADER_FILE_ONLY ON)
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
    # g++ warns of a test (external linkage) derived from a fixture of an unnamed namespace when the
    # two are in an included file rather than the compiled one, as a header shared by several
    # sources would make it a different type in each; a batch includes each test source once.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(test_${name} PRIVATE -Wno-subobject-linkage)
    endif()
  else()
    add_executable(test_${name} ${srcs})
  endif()
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ksx_test_paths ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The tests' own code is compiled at -O0 (after the build type's flags, so it wins): the engine
  # they link keeps the build's optimisation, and the tests' time goes to the engine. A batch of
  # test sources compiles in about half the time it takes at -O1 (with g++ and its precompiled
  # headers, as with clang in the sanitizer tree).
  target_compile_options(test_${name} PRIVATE -O0)
  if(KSX_TEST_PCH)
    target_precompile_headers(test_${name} REUSE_FROM ksx_test_pch)
  endif()
  add_dependencies(test_${name} ksx_runtime_files)
  # The test command runs each program whole, in one process: a process a test would cost the
  # program's start-up thousands of times over (under the sanitizers their start-up and leak check
  # too). The normal tree runs the tests in a shuffled order (the seed is printed when one fails),
  # so that a test that leaves state behind or needs another test's state is found; the sanitizer
  # tree runs them in their written order, a second order. The order of a normal build is still a
  # fixed one (KSX_TEST_SHUFFLE_SEED), so that a run's outcome does not depend on the draw. A build
  # configured with the seed 0 draws a new order each run and prints its seed; a failure it finds
  # is repeated with --gtest_shuffle --gtest_random_seed=<seed>.
  if(KSX_SANITIZE)
    add_test(NAME test_${name} COMMAND test_${name})
    set_tests_properties(test_${name} PROPERTIES ENVIRONMENT "KSX13_RESOURCES=${KSX_BIN_DIR}" TIMEOUT 3600
      COST 1000)
    return()
  endif()
  add_test(NAME test_${name}.WholeProgramShuffled COMMAND test_${name} --gtest_shuffle)
  set_tests_properties(test_${name}.WholeProgramShuffled PROPERTIES
    ENVIRONMENT "KSX13_RESOURCES=${KSX_BIN_DIR};GTEST_RANDOM_SEED=${KSX_TEST_SHUFFLE_SEED}" TIMEOUT 900
    COST 1000 LABELS whole-program)
  # -DKSX_TEST_EACH_ALONE=ON registers each test as well, to run in a process of its own
  # (then `ctest -R Suite.Name` runs one test alone).
  if(KSX_TEST_EACH_ALONE)
    gtest_discover_tests(test_${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "KSX13_RESOURCES=${KSX_BIN_DIR}")
  endif()
endfunction()

# ksx_layer_uses(<folder> [USES <folder>...] [HEADERS <folder>...]) records the layer folders that
# <folder> uses: USES folders are linked (ksx_engine_library) and may be included; HEADERS folders
# are only included (types and names of a library that is loaded by name while the program runs).
# cmake/CheckLayers.cmake reads these calls from each folder's CMakeLists.txt and fails on an
# include of a folder that is not named, so keep each call on its own, without comments inside.
function(ksx_layer_uses folder)
  cmake_parse_arguments(ARG "" "" "USES;HEADERS;ROOMS" ${ARGN})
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

# ksx_engine_component(<folder>/<part> USES <folder>...) builds every .cpp below <folder>/<part>
# into a static library of its own, ksx_<folder>_<part>, linked with the libraries of the folders
# it uses; the folder's library (ksx_engine_library, called after it) leaves those sources out and
# links it. The part stands below the rest of its folder: cmake/CheckLayers.cmake holds its files
# to including, of their own folder, only the part's headers, and of the others only the folders
# the call names.
function(ksx_engine_component path)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  string(REGEX REPLACE "/.*$" "" folder ${path})
  string(MAKE_C_IDENTIFIER ${path} name)
  ksx_glob_sources(sources ${path})
  ksx_library_of(uses ${ARG_USES})
  add_library(ksx_${name} STATIC)
  ksx_add_batched_sources(ksx_${name} ${path} ${sources})
  target_include_directories(ksx_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(ksx_${name} PUBLIC ${uses} Ksx13Zul ksx13host)
  add_dependencies(ksx_${name} ksx_layer_check)
  set_property(GLOBAL APPEND PROPERTY KSX_COMPONENTS_${folder} ${path})
endfunction()

# ksx_engine_library(<folder> USES <folder>... [HEADERS <folder>...] [ROOMS <room>...]) builds every
# .cpp below <folder> (except the programs' main files and the folder's components) into the static
# library ksx_<folder>, linked with the libraries of the folders it uses and of its components. The
# host layer and the base library stand under every engine library and need not be named. A folder
# with ROOMS (lowest first) is built room by room: each room is a subfolder whose CMakeLists.txt
# calls ksx_engine_room, and the library is made of the rooms' objects. The room named `top` is the
# files at the folder's top (not the programs' main files, KSX_PROGRAM_SOURCES), declared by a
# ksx_engine_room call in the folder's own CMakeLists.txt after this one.
function(ksx_engine_library folder)
  ksx_layer_uses(${folder} ${ARGN})
  cmake_parse_arguments(ARG "" "" "USES;HEADERS;ROOMS" ${ARGN})
  ksx_library_of(uses ${ARG_USES})
  set_property(GLOBAL PROPERTY KSX_ROOMS_${folder} ${ARG_ROOMS})
  add_library(ksx_${folder} STATIC)
  set(component_libraries)
  if(ARG_ROOMS)
    foreach(room IN LISTS ARG_ROOMS)
      if(NOT room STREQUAL "top")
        add_subdirectory(${room})
      endif()
      target_sources(ksx_${folder} PRIVATE $<TARGET_OBJECTS:ksx_${folder}_${room}>)
    endforeach()
  else()
    ksx_glob_sources(sources ${folder})
    list(FILTER sources EXCLUDE REGEX "/app/(graph_editor_)?main\\.cpp$")
    get_property(components GLOBAL PROPERTY KSX_COMPONENTS_${folder})
    foreach(path IN LISTS components)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${path}/")
      string(MAKE_C_IDENTIFIER ${path} name)
      list(APPEND component_libraries ksx_${name})
    endforeach()
    ksx_add_batched_sources(ksx_${folder} ${folder} ${sources})
  endif()
  target_include_directories(ksx_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(ksx_${folder} PUBLIC ${component_libraries} ${uses} Ksx13Zul ksx13host)
  add_dependencies(ksx_${folder} ksx_layer_check)
endfunction()

# ksx_subfolder_order(<folder> <subfolder>...) orders subfolders of <folder> that are not rooms,
# lowest first: a file of one of them never includes a header of one named after it, and its
# objects reference no symbol that only one named after it defines. cmake/CheckLayers.cmake reads
# the call and fails on an include that climbs the order (stats/: regression/ below reliability/,
# whose probit analysis uses the logistic executor); the test LinkLayers holds it at link level.
# Called before the folder's library is built: each subfolder named keeps batches of its own.
function(ksx_subfolder_order folder)
  set_property(GLOBAL PROPERTY KSX_SUBFOLDER_ORDER_${folder} ${ARGN})
endfunction()

# ksx_engine_room(<folder> <room> [ROOMS <room>...] [USES <folder>...] [HEADERS <folder>...])
# builds the sources of <folder>/<room> into the object library ksx_<folder>_<room>, whose objects
# go into ksx_<folder>. ROOMS names the rooms of the same folder below it that it includes, USES and
# HEADERS the folders (as ksx_engine_library does); cmake/CheckLayers.cmake reads the call and fails
# on an include of a room above it or of a room or folder it does not name.
function(ksx_engine_room folder room)
  cmake_parse_arguments(ARG "" "" "USES;HEADERS;ROOMS" ${ARGN})
  if(room STREQUAL "top")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    foreach(program IN LISTS KSX_PROGRAM_SOURCES)
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${program})
    endforeach()
    set(room_root ${folder})
  else()
    ksx_glob_sources(sources ${folder}/${room})
    set(room_root ${folder}/${room})
  endif()
  ksx_library_of(uses ${ARG_USES})
  set(rooms)
  foreach(used IN LISTS ARG_ROOMS)
    list(APPEND rooms ksx_${folder}_${used})
  endforeach()
  add_library(ksx_${folder}_${room} OBJECT)
  ksx_add_batched_sources(ksx_${folder}_${room} ${room_root} ${sources})
  target_include_directories(ksx_${folder}_${room} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(ksx_${folder}_${room} PUBLIC ${rooms} ${uses} Ksx13Zul ksx13host)
  add_dependencies(ksx_${folder}_${room} ksx_layer_check)
endfunction()
