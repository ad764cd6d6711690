# Testing a cross build: GoogleTest built from Debian's sources (libgtest-dev) for
# the target system, and the test programs run through CMAKE_CROSSCOMPILING_EMULATOR
# (wine64 for Windows, see cmake/mingw-w64.cmake).

set(QM_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target system")
if(NOT EXISTS ${QM_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources at ${QM_GOOGLETEST_SOURCE} (Debian: libgtest-dev)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QM_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(lib gtest gtest_main)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()

# One ctest entry for the whole program: every start of Wine costs a good part of a second.
# Wine keeps its state in a prefix of its own under the build folder, made on first use.
function(qm_add_emulated_test target)
  add_test(NAME ${target} COMMAND ${target})
  if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set_tests_properties(${target} PROPERTIES ENVIRONMENT
      "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;DISPLAY=")
  endif()
endfunction()
