# Our own code builds with warnings as errors; third-party headers come in as SYSTEM.
add_library(tabby_warnings INTERFACE)
target_compile_options(tabby_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
# g++ 12 at -O2 and above reports overlapping copies inside its own std::string code wherever
# a string is built or assigned from a literal (GCC bug 105329), so Release builds failed on
# sound code. Later compilers do not; -Wrestrict stays on for them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tabby_warnings INTERFACE -Wno-restrict)
endif()

# Adds one GoogleTest executable per call and registers its cases with CTest, labelled with
# the folder they test (tests/host -> "host"), so `ctest -L host` runs one folder's tests.
function(tabby_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main tabby_warnings)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${folder})
  # `--target tests_host` builds just that folder's tests.
  if(NOT TARGET tests_${folder})
    add_custom_target(tests_${folder})
  endif()
  add_dependencies(tests_${folder} ${name})
endfunction()

# Adds the named child folders in order; those after OPTIONAL only when they exist (a folder
# another branch is bringing). A listed folder that is missing fails the configure step, and
# so does a child folder with a CMakeLists.txt that is not listed, so no folder is built or
# skipped by accident.
function(tabby_add_folders)
  cmake_parse_arguments(F "" "" "OPTIONAL" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt AND NOT child IN_LIST F_UNPARSED_ARGUMENTS
       AND NOT child IN_LIST F_OPTIONAL)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} has a CMakeLists.txt but is not listed "
                          "in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
  foreach(folder ${F_UNPARSED_ARGUMENTS})
    add_subdirectory(${folder})
  endforeach()
  foreach(folder ${F_OPTIONAL})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
