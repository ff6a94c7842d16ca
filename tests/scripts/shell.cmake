cmake_policy(SET CMP0054 NEW)
# The game's own start, driven headless through real input: splash, title, a button that must not
# start the game, the tap on the background, the five start checks, BACK, background and back.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/shell.script "
wait 2.5
screenshot ${OUT}/title.png
# the sound-on button switches sound off and is no start
tap 438 47
wait 1
tap 438 47
tap 240 450
wait 4.5
back
deactivate
activate
wait 0.5
screenshot ${OUT}/cooking.png
quit
")
execute_process(
  COMMAND ${EXE} --headless --seed 3 --locale ko-KR --script ${OUT}/shell.script
          --trace ${OUT}/trace.jsonl --storage ${OUT}/storage
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "game run failed (${rc}):\n${out}\n${err}")
endif()

file(STRINGS ${OUT}/trace.jsonl lines)
set(checks "")
set(steps "")
set(exits 0)
set(scene0 -1)
foreach(line IN LISTS lines)
  string(JSON kind GET "${line}" kind)
  string(JSON t GET "${line}" t)
  if(kind STREQUAL "startup")
    string(JSON step GET "${line}" step)
    list(APPEND steps ${step})
  elseif(kind STREQUAL "startCheck")
    list(APPEND checks ${t})
  elseif(kind STREQUAL "ad")
    string(JSON call GET "${line}" call)
    if(call STREQUAL "showExit")
      math(EXPR exits "${exits} + 1")
    endif()
  elseif(kind STREQUAL "scene" AND scene0 EQUAL -1)
    set(scene0 ${t})
  endif()
endforeach()
list(GET steps 0 first)
list(GET steps -1 last)
if(NOT first STREQUAL "version" OR NOT last STREQUAL "title")
  message(FATAL_ERROR "start-up steps out of order: ${steps}")
endif()
list(LENGTH checks n)
if(NOT n EQUAL 5)
  message(FATAL_ERROR "expected five start checks, got: ${checks}")
endif()
if(NOT exits EQUAL 1)
  message(FATAL_ERROR "BACK did not reach the exit popup")
endif()
if(scene0 EQUAL -1)
  message(FATAL_ERROR "the cooking screen never opened")
endif()
foreach(shot title cooking)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no ${shot} screenshot")
  endif()
endforeach()
