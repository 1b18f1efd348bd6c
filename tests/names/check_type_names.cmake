# Fails when two headers of SOURCE_DIR define a class or struct of the same name in the same
# namespace. Both may compile and link into one binary without a word, each file seeing its
# own, and the program then uses whichever the linker kept (a one-definition-rule fault).
# Only namespace-level definitions count: those start at the line's beginning; nested types
# are indented, and forward declarations end with a semicolon.
# Run as: cmake -DSOURCE_DIR=<tree> -P check_type_names.cmake
set(folders common host platform board services flow wallet audio online tools scene server apps)
set(namespace_line "^namespace( [A-Za-z_:]+)? ?{")
set(type_line "^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( ?:[^;]*)?( ?{[^;]*)?$")

set(faults "")
foreach(folder ${folders})
  file(GLOB_RECURSE headers ${SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${header})
    file(STRINGS ${header} lines REGEX "(${namespace_line})|(${type_line})")
    set(namespace "")
    foreach(line ${lines})
      if(line MATCHES "${namespace_line}")
        string(STRIP "${CMAKE_MATCH_1}" namespace)  # empty inside an anonymous namespace
        continue()
      endif()
      if(namespace STREQUAL "" OR NOT line MATCHES "^(class|struct) ([A-Za-z_][A-Za-z0-9_]*)")
        continue()
      endif()
      set(type "${namespace}::${CMAKE_MATCH_2}")
      if(DEFINED "defined_in_${type}")
        string(APPEND faults "\n  ${type}: ${defined_in_${type}} and ${name}")
      else()
        set("defined_in_${type}" "${name}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Types defined twice under one name:${faults}")
endif()
