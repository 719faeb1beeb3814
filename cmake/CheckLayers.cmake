# Checks the layering of the system's folders. Run as:
#   cmake -DKSX_ROOT=<source dir> -P cmake/CheckLayers.cmake
# A source file of a layer folder may include headers of its own folder and of the folders its
# CMakeLists.txt names as used (ksx_layer_uses / ksx_engine_library, USES and HEADERS), and never
# of a folder above it in cmake/KsxLayers.cmake's order; only host/ includes platform headers.
# Test folders that link only their own layer (KSX_TESTS_ON_OWN_LAYER) are held to that layer's
# rules (platform headers allowed); the other tests, bench/, fuzz/ and tools/ stand above every
# layer. No include anywhere climbs out of its folder with "../": headers are named from the top of
# the tree (or of tests/). Prints every offending include and fails when there is one.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/KsxLayers.cmake)
# Platform headers that only host/ may include.
set(KSX_PLATFORM_HEADER_REGEX "^(unistd|fcntl|dlfcn|pthread|termios|dirent|pwd|grp|poll|signal|glob|fnmatch|syslog|windows|winsock2|gsf/.*|sql|sqlext|zlib|Q[A-Za-z]+|Qt[A-Za-z]+/.*|sys/.*|netinet/.*|arpa/.*|linux/.*)\\.?h?$")

if(NOT KSX_ROOT)
  message(FATAL_ERROR "KSX_ROOT is not set")
endif()

set(rank 0)
foreach(layer IN LISTS KSX_LAYERS)
  set(rank_${layer} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

# The folders each layer declares it uses, read from its CMakeLists.txt (ksx_engine_library adds
# base/ and host/); a layer without a declaration is held to the order alone.
foreach(layer IN LISTS KSX_LAYERS)
  set(declared_${layer} FALSE)
  if(EXISTS ${KSX_ROOT}/${layer}/CMakeLists.txt)
    file(READ ${KSX_ROOT}/${layer}/CMakeLists.txt text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    if(text MATCHES "ksx_(engine_library|layer_uses)\\([ \t\r\n]*${layer}([ \t\r\n][^)]*)?\\)")
      set(declared_${layer} TRUE)
      set(kind ${CMAKE_MATCH_1})
      string(REGEX REPLACE "[ \t\r\n]+" ";" words "${CMAKE_MATCH_2}")
      set(uses_${layer} ${layer})
      # Every engine library stands on the base library and the host layer.
      if(kind STREQUAL "engine_library")
        list(APPEND uses_${layer} base host)
      endif()
      set(named_${layer})
      foreach(word IN LISTS words)
        if(DEFINED rank_${word})
          list(APPEND uses_${layer} ${word})
          list(APPEND named_${layer} ${word})
        endif()
      endforeach()
    endif()
  endif()
endforeach()

set(failures 0)

# check_file(<source> <layer or ""> <platform headers allowed> <record>): <layer> "" stands above
# every layer; with <record> the folders the file includes count as used by <layer>.
function(check_file source layer platform_allowed record)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  file(RELATIVE_PATH shown ${KSX_ROOT} ${source})
  set(count 0)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    if(header MATCHES "(^|/)\\.\\./")
      message("${shown}: includes ${header}: a path out of its folder; name the header from the top of the tree")
      math(EXPR count "${count} + 1")
    elseif(line MATCHES "\"")
      string(REGEX REPLACE "/.*$" "" target "${header}")
      if(record AND DEFINED rank_${target})
        set_property(GLOBAL APPEND PROPERTY KSX_INCLUDED_${layer} ${target})
      endif()
      if(layer AND DEFINED rank_${target})
        if(rank_${target} GREATER rank_${layer})
          message("${shown}: includes ${header}: ${target}/ is above ${layer}/")
          math(EXPR count "${count} + 1")
        elseif(declared_${layer} AND NOT target IN_LIST uses_${layer})
          message("${shown}: includes ${header}: ${layer}/CMakeLists.txt does not name ${target}/ among the folders it uses")
          math(EXPR count "${count} + 1")
        endif()
      endif()
    elseif(NOT platform_allowed AND header MATCHES "${KSX_PLATFORM_HEADER_REGEX}")
      message("${shown}: includes platform header <${header}> outside host/")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  math(EXPR total "${failures} + ${count}")
  set(failures ${total} PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS KSX_LAYERS)
  file(GLOB_RECURSE sources ${KSX_ROOT}/${layer}/*.h ${KSX_ROOT}/${layer}/*.cpp)
  set(platform_allowed FALSE)
  if(layer STREQUAL "host")
    set(platform_allowed TRUE)
  endif()
  foreach(source IN LISTS sources)
    check_file(${source} ${layer} ${platform_allowed} TRUE)
  endforeach()
endforeach()

foreach(top IN LISTS KSX_TOP_FOLDERS)
  file(GLOB_RECURSE sources ${KSX_ROOT}/${top}/*.h ${KSX_ROOT}/${top}/*.cpp)
  foreach(source IN LISTS sources)
    set(layer "")
    if(top STREQUAL "tests")
      file(RELATIVE_PATH inside ${KSX_ROOT}/tests ${source})
      # The include check's own fixture trees break the rules on purpose.
      if(inside MATCHES "^support/layer_fixtures/")
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" folder "${inside}")
      if(folder IN_LIST KSX_TESTS_ON_OWN_LAYER)
        set(layer ${folder})
      endif()
    endif()
    check_file(${source} "${layer}" TRUE FALSE)
  endforeach()
endforeach()

# A folder named as used that no file of the folder includes is not a dependency: it is reported
# so that the declarations stay the real dependency graph, without stopping the build (a file
# moved out of a folder can leave such a name behind).
foreach(layer IN LISTS KSX_LAYERS)
  if(declared_${layer})
    get_property(included GLOBAL PROPERTY KSX_INCLUDED_${layer})
    foreach(used IN LISTS named_${layer})
      if(NOT used IN_LIST included)
        message("warning: ${layer}/CMakeLists.txt names ${used}/ among the folders it uses, but no file of ${layer}/ includes it: take it out of the list")
      endif()
    endforeach()
  endif()
endforeach()

if(failures GREATER 0)
  list(JOIN KSX_LAYERS " < " order)
  message(FATAL_ERROR "${failures} include(s) break the layering (order: ${order})")
endif()
