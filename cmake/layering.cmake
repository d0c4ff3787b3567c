# The layers of the source. Each folder may include its own headers and those of the
# folders it builds on; a check before the folder compiles fails the build otherwise.
set(KELVARA_JUDGED_FOLDERS common paint hardware experiments program recorders analysis classview widgets app cli doubles tools)

# The parts of the window's folder, each with the parts it may include besides the core
# and the widgets. A page knows no window; charts and files know no page; the station is
# what the pages share; the seams stand in for the core's interfaces and know only the core.
set(KELVARA_APP_PARTS window pages charts files station seams)
set(KELVARA_APP_USES_window app/window app/pages app/charts app/files app/station app/seams classview)
set(KELVARA_APP_USES_pages app/pages app/charts app/files app/station app/seams)
set(KELVARA_APP_USES_charts app/charts app/station app/seams)
set(KELVARA_APP_USES_files app/files app/charts app/station app/seams)
set(KELVARA_APP_USES_station app/station app/seams)
set(KELVARA_APP_USES_seams app/seams)
foreach(part IN LISTS KELVARA_APP_PARTS)
  list(APPEND KELVARA_JUDGED_FOLDERS app/${part})
endforeach()

# Fails the build of target when a file under folder includes a judged folder not in
# the list given after ALLOWED. A judged "top/part" judges the includes of "top/part/...".
function(kelvara_check_includes target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ALLOWED")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  string(REPLACE ";" "," allowed "${arg_ALLOWED}")
  string(REPLACE ";" "," judged "${KELVARA_JUDGED_FOLDERS}")
  get_filename_component(base ${folder} NAME)
  set(check ${target}_${base}_includes)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${check}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DALLOWED=${allowed} -DJUDGED=${judged}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of ${folder}"
    VERBATIM)
  add_custom_target(${check} DEPENDS ${stamp})
  add_dependencies(${target} ${check})
endfunction()

# A static library for one core folder. It links PUBLIC the libraries after USES, and
# its folder may include theirs and what they may include.
function(kelvara_core_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES")
  add_library(${name} STATIC)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_USES})
  set(folders ${folder})
  foreach(used IN LISTS arg_USES)
    get_target_property(more ${used} KELVARA_FOLDERS)
    list(APPEND folders ${more})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_target_properties(${name} PROPERTIES KELVARA_FOLDERS "${folders}")
  kelvara_check_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR} ALLOWED ${folders})
endfunction()
