# Checks the layering of the engine's folders: a source file may include headers of its own
# folder and of the folders below it, never of a folder above it; and only host/ includes
# platform headers. Run as: cmake -DKSX_ROOT=<source dir> -P cmake/CheckLayers.cmake
# Prints every offending include and fails when there is one.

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

set(failures 0)
foreach(layer IN LISTS KSX_LAYERS)
  file(GLOB_RECURSE sources ${KSX_ROOT}/${layer}/*.h ${KSX_ROOT}/${layer}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
      file(RELATIVE_PATH shown ${KSX_ROOT} ${source})
      if(line MATCHES "\"")
        string(REGEX REPLACE "/.*$" "" target "${header}")
        if(DEFINED rank_${target} AND rank_${target} GREATER rank_${layer})
          message("${shown}: includes ${header}: ${target}/ is above ${layer}/")
          math(EXPR failures "${failures} + 1")
        endif()
      elseif(NOT layer STREQUAL "host" AND header MATCHES "${KSX_PLATFORM_HEADER_REGEX}")
        message("${shown}: includes platform header <${header}> outside host/")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) break the layering (order: ${KSX_LAYERS})")
endif()
