# One static library per layer of cmake/Layers.txt (pb_platform, pb_core, ... pb_flow), each
# linking only the one below it. No folder sees the source root: each compiles against a view
# under the build folder that links in only the folders it may include (its own layer's, but for
# those kept apart from it, and every lower layer's), so an include against the layers finds no
# file. A listed reach adds the views of the folders it names, to the file itself or, for a
# header, to every source that includes it.
set(PB_LAYERS_FILE ${CMAKE_SOURCE_DIR}/cmake/Layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PB_LAYERS_FILE})
set(PB_VIEWS ${CMAKE_BINARY_DIR}/layers)

set(PB_LAYERS)
set(PB_REACH_FILES)
file(STRINGS ${PB_LAYERS_FILE} _pb_lines)
foreach(_pb_line IN LISTS _pb_lines)
  string(REGEX REPLACE "#.*" "" _pb_line "${_pb_line}")
  separate_arguments(_pb_words UNIX_COMMAND "${_pb_line}")
  if(NOT _pb_words)
    continue()
  endif()
  list(POP_FRONT _pb_words _pb_kind _pb_first)
  if(_pb_kind STREQUAL "layer")
    list(APPEND PB_LAYERS ${_pb_first})
    set(PB_LAYER_FOLDERS_${_pb_first} ${_pb_words})
  elseif(_pb_kind STREQUAL "apart")
    set(PB_APART_${_pb_first} ${_pb_words})
  elseif(_pb_kind STREQUAL "reach")
    list(APPEND PB_REACH_FILES ${_pb_first})
    set(PB_REACH_${_pb_first} ${_pb_words})
  else()
    message(FATAL_ERROR "cmake/Layers.txt: expected layer, apart or reach, found '${_pb_line}'")
  endif()
endforeach()

# The views: one per folder, and "all" for the programs, tests and benchmarks.
file(REMOVE_RECURSE ${PB_VIEWS})
set(_pb_below)
foreach(_pb_layer IN LISTS PB_LAYERS)
  foreach(_pb_folder IN LISTS PB_LAYER_FOLDERS_${_pb_layer})
    set(_pb_sees ${_pb_below} ${PB_LAYER_FOLDERS_${_pb_layer}})
    if(PB_APART_${_pb_folder})
      list(REMOVE_ITEM _pb_sees ${PB_APART_${_pb_folder}})
    endif()
    foreach(_pb_seen IN LISTS _pb_sees)
      file(MAKE_DIRECTORY ${PB_VIEWS}/${_pb_folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${_pb_seen} ${PB_VIEWS}/${_pb_folder}/${_pb_seen} SYMBOLIC)
    endforeach()
    set(PB_LAYER_OF_${_pb_folder} ${_pb_layer})
  endforeach()
  list(APPEND _pb_below ${PB_LAYER_FOLDERS_${_pb_layer}})
endforeach()
set(PB_ALL_FOLDERS ${_pb_below})
file(MAKE_DIRECTORY ${PB_VIEWS}/all)
foreach(_pb_seen IN LISTS PB_ALL_FOLDERS ITEMS services tests)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${_pb_seen} ${PB_VIEWS}/all/${_pb_seen} SYMBOLIC)
endforeach()
set(PB_ALL_VIEW ${PB_VIEWS}/all)

# Each file of the game's folders and the files it includes, read once: a listed header's reach
# is carried to every file that includes it, directly or through other headers.
set(PB_GAME_FILES)
foreach(_pb_folder IN LISTS PB_ALL_FOLDERS)
  file(GLOB_RECURSE _pb_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/${_pb_folder}/*.cpp ${CMAKE_SOURCE_DIR}/${_pb_folder}/*.hpp ${CMAKE_SOURCE_DIR}/${_pb_folder}/*.def)
  list(APPEND PB_GAME_FILES ${_pb_files})
endforeach()
foreach(_pb_reach IN LISTS PB_REACH_FILES)
  if(NOT _pb_reach IN_LIST PB_GAME_FILES)
    message(FATAL_ERROR "cmake/Layers.txt: ${_pb_reach} is not a file of the game's folders")
  endif()
  set(PB_WIDER_${_pb_reach} ${PB_REACH_${_pb_reach}})
endforeach()
set(_pb_headers)
foreach(_pb_reach IN LISTS PB_REACH_FILES)
  if(NOT _pb_reach MATCHES "\\.cpp$")
    list(APPEND _pb_headers ${_pb_reach})
  endif()
endforeach()
if(_pb_headers)
  foreach(_pb_file IN LISTS PB_GAME_FILES)
    file(STRINGS ${CMAKE_SOURCE_DIR}/${_pb_file} _pb_includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(_pb_include IN LISTS _pb_includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" _pb_include "${_pb_include}")
      list(APPEND PB_INCLUDERS_${_pb_include} ${_pb_file})
    endforeach()
  endforeach()
  foreach(_pb_header IN LISTS _pb_headers)
    set(_pb_todo ${PB_INCLUDERS_${_pb_header}})
    set(_pb_done ${_pb_header})
    while(_pb_todo)
      list(POP_FRONT _pb_todo _pb_file)
      if(_pb_file IN_LIST _pb_done)
        continue()
      endif()
      list(APPEND _pb_done ${_pb_file})
      list(APPEND PB_WIDER_${_pb_file} ${PB_REACH_${_pb_header}})
      list(APPEND _pb_todo ${PB_INCLUDERS_${_pb_file}})
    endwhile()
  endforeach()
endif()

# Each layer's library over its folders' sources, linking the layer below.
set(_pb_previous)
foreach(_pb_layer IN LISTS PB_LAYERS)
  set(_pb_sources)
  foreach(_pb_folder IN LISTS PB_LAYER_FOLDERS_${_pb_layer})
    foreach(_pb_file IN LISTS PB_GAME_FILES)
      if(NOT _pb_file MATCHES "^${_pb_folder}/.*\\.cpp$" OR _pb_file MATCHES "^platform/sdl/")
        continue()
      endif()
      set(_pb_dirs ${PB_VIEWS}/${_pb_folder})
      foreach(_pb_wide IN LISTS PB_WIDER_${_pb_file})
        list(APPEND _pb_dirs ${PB_VIEWS}/${_pb_wide})
      endforeach()
      list(REMOVE_DUPLICATES _pb_dirs)
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${_pb_file} PROPERTIES INCLUDE_DIRECTORIES "${_pb_dirs}")
      list(APPEND _pb_sources ${CMAKE_SOURCE_DIR}/${_pb_file})
    endforeach()
  endforeach()
  add_library(pb_${_pb_layer} STATIC ${_pb_sources})
  if(_pb_previous)
    # Whole, as everything links them: the component registrations have no other caller.
    target_link_libraries(pb_${_pb_layer} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,pb_${_pb_previous}>")
  endif()
  set(_pb_previous ${_pb_layer})
endforeach()
set(PB_TOP_LAYER pb_${_pb_previous})

# The check that no layer calls up: each layer but the top one is linked whole, with only the
# layers below it and the system libraries, into a program with an empty main that is never run
# (cmake/CheckUpwardCalls.sh); a symbol only a higher layer defines stays unresolved and stops the
# build, naming the symbol, the layer and the file that uses it. cmake/UpwardCalls.txt lists the
# calls still allowed, by layer, each with its reason.
set(PB_UPWARD_CALLS ${CMAKE_SOURCE_DIR}/cmake/UpwardCalls.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PB_UPWARD_CALLS})
file(WRITE ${CMAKE_BINARY_DIR}/layer-check/main.cpp "int main() { return 0; }\n")
# lld whatever the programs link with: the script reads lld's report.
set(PB_LAYER_CHECK_LINK_OPTIONS -fuse-ld=lld -no-pie -Wl,--warn-unresolved-symbols -Wl,--noinhibit-exec
  -Wl,--error-limit=0 -Wl,--strip-debug)
list(POP_BACK PB_LAYERS _pb_top)
foreach(_pb_layer IN LISTS PB_LAYERS)
  add_executable(pb_check_${_pb_layer} ${CMAKE_BINARY_DIR}/layer-check/main.cpp)
  target_link_libraries(pb_check_${_pb_layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,pb_${_pb_layer}>")
  # Unresolved symbols are reported, not fatal, and the link goes on past the relocations against
  # them, so the script sees them all; no debug sections.
  target_link_options(pb_check_${_pb_layer} PRIVATE ${PB_LAYER_CHECK_LINK_OPTIONS})
  set_target_properties(pb_check_${_pb_layer} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-check
    LINK_DEPENDS "${PB_UPWARD_CALLS};${CMAKE_SOURCE_DIR}/cmake/CheckUpwardCalls.sh"
    CXX_LINKER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/CheckUpwardCalls.sh;${_pb_layer};libpb_${_pb_layer}.a;${PB_UPWARD_CALLS};--")
endforeach()
list(APPEND PB_LAYERS ${_pb_top})
# The check itself, on three tiny layers of its own.
add_test(NAME UpwardCallsCheck COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/UpwardCallsCheckTest.sh
  ${CMAKE_SOURCE_DIR}/cmake/CheckUpwardCalls.sh ${CMAKE_CXX_COMPILER} ${PB_LAYER_CHECK_LINK_OPTIONS})
