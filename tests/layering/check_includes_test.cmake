cmake_minimum_required(VERSION 3.25)
# Runs the include check on ./program, a folder with two wrong includes, under several
# allowed lists: each must fail exactly on the files and lines it does not allow.
set(check ${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_includes.cmake)
set(folder ${CMAKE_CURRENT_LIST_DIR}/program)
set(judged common,paint,hardware,program,recorders,doubles)

# allowed list | expected result | lines the report must name ("-" for none)
set(cases
  "program,hardware,common|fail|program/test_double.h:2: doubles/fake_clock.h,program/wrong_layer.cpp:4: recorders/diagram.h"
  "program,hardware,common,doubles|fail|program/wrong_layer.cpp:4: recorders/diagram.h"
  "program,hardware,common,recorders|fail|program/test_double.h:2: doubles/fake_clock.h"
  "program,hardware,common,recorders,doubles|pass|-"
  "program,common,recorders,doubles|fail|program/allowed.cpp:4: hardware/device.h")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 allowed)
  list(GET fields 1 expected)
  list(GET fields 2 named)
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DALLOWED=${allowed} -DJUDGED=${judged} -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "allowed ${allowed}: expected ${expected}, got ${got}\n${err}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  # The report names each wrong include, and nothing else.
  string(REGEX MATCHALL "program/[a-z_]+\\.(h|cpp):[0-9]+: [a-z/_]+\\.h" reported "${err}")
  if(named STREQUAL "-")
    set(named "")
  endif()
  string(REPLACE "," ";" named "${named}")
  if(NOT "${reported}" STREQUAL "${named}")
    message(SEND_ERROR "allowed ${allowed}: reported '${reported}', expected '${named}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
# The window's parts under the rules the build applies to them (cmake/layering.cmake):
# each of ./app/<part> includes what its part may and what it may not.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layering.cmake)
set(core widgets common paint hardware program recorders)
string(REPLACE ";" "," judged "${KELVARA_JUDGED_FOLDERS}")
# part | lines the report must name ("-" for none)
set(app_cases
  "window|-"
  "pages|pages/page_knows_window.cpp:5: app/window/main_window.h"
  "charts|charts/chart_knows_page.h:3: app/pages/yt_page.h,charts/chart_knows_page.h:5: app/window/help_window.h"
  "files|files/file_knows_window.cpp:3: app/pages/bit_page.h,files/file_knows_window.cpp:4: app/window/main_window.h"
  "station|station/station_knows_files.cpp:1: app/files/program_files.h"
  "seams|seams/seam_knows_station.cpp:2: app/station/station.h,seams/seam_knows_station.cpp:3: app/charts/analog_meter.h")
foreach(case IN LISTS app_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 part)
  list(GET fields 1 named)
  if(NOT part IN_LIST KELVARA_APP_PARTS)
    message(SEND_ERROR "${part}: no such part of the window's folder")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  set(allowed ${KELVARA_APP_USES_${part}} ${core})
  string(REPLACE ";" "," allowed "${allowed}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_LIST_DIR}/app/${part} -DALLOWED=${allowed}
                          -DJUDGED=${judged} -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(named STREQUAL "-")
    set(named "")
    set(expected 0)
  else()
    set(expected 1)
  endif()
  if(result EQUAL 0)
    set(got 0)
  else()
    set(got 1)
  endif()
  if(NOT got EQUAL expected)
    message(SEND_ERROR "${part}/: the check ${result}, expected it to fail: ${expected}\n${err}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(REGEX MATCHALL "[a-z]+/[a-z_]+\\.(h|cpp):[0-9]+: app/[a-z/_]+\\.h" reported "${err}")
  string(REPLACE "," ";" named "${named}")
  if(NOT "${reported}" STREQUAL "${named}")
    message(SEND_ERROR "${part}/: reported '${reported}', expected '${named}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures} case(s) wrong")
endif()
