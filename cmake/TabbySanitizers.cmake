# Instrumented builds, each its own build directory (scripts/sanitize.sh makes one):
#   TABBY_SANITIZE  everything built with AddressSanitizer and UndefinedBehaviorSanitizer;
#                   the first fault stops the program.
#   TABBY_FUZZ      libFuzzer targets under fuzz/ (clang only); implies TABBY_SANITIZE.
option(TABBY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TABBY_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(TABBY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TABBY_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(TABBY_SANITIZE ON)
  # Coverage for the fuzzers' guidance in every library they link.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(TABBY_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  add_link_options(${sanitizers})
endif()

# One fuzz target: fuzz/<name>.cpp, linked with LIBS, seeded from fuzz/corpus/<name>/.
# scripts/fuzz.sh runs every target listed in <build>/fuzz/targets.txt.
function(tabby_add_fuzzer name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${F_LIBS} tabby_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  file(APPEND ${CMAKE_CURRENT_BINARY_DIR}/targets.txt "${name}\n")
endfunction()
