# Fails when a source under common/, host/, platform/ or server/ of SOURCE_DIR includes a
# header of the game folders: those layers sit below the game and must build without it.
# Run as: cmake -DSOURCE_DIR=<tree> -P check_layer_includes.cmake
set(lower_layers common host platform server)
set(game_folders board flow wallet online audio tools services scene apps)
list(JOIN game_folders "|" game_pattern)

set(faults "")
foreach(layer ${lower_layers})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${game_pattern})/")
    foreach(line ${includes})
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The lower layers include game headers:${faults}")
endif()
