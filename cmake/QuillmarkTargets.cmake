# Compiler settings for Quillmark's own targets. They are set per target, not for
# the whole directory, so that libraries built from source beside ours (GoogleTest
# in a cross build) keep their own flags.

option(QM_WERROR "Treat warnings as errors" OFF)
option(QM_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(QM_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

# qm_target_options(<target>): warnings, and the sanitizers when asked for.
function(qm_target_options target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${QM_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${QM_WERROR}>:-Werror>)
  endif()
  if(QM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QM_FUZZ)
    # libFuzzer steers by the coverage of the code under test, so the libraries are instrumented too.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
