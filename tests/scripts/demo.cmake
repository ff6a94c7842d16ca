# Drives the demo headless through real input: drags the sprite, erases a stroke across the
# render texture, checks the screenshot's pixels and the trace, over 20 s of virtual time.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(shot ${OUT}/demo.png)
file(WRITE ${OUT}/demo.script "
# let the tweens and the emitter run
wait 1
drag 390 480 300 500 10
find dragSprite
drag 40 640 440 700 20
screenshot ${shot}
# untouched canvas, the erased stroke, the title band, the far corner
expectPixel ${shot} 320 595 F2B84B
expectPixel ${shot} 240 670 1E2433
expectPixel ${shot} 10 10 2E3A55
expectPixel ${shot} 479 799 1E2433
back
deactivate
activate
wait 18
quit
")
execute_process(
  COMMAND ${EXE} --headless --seed 7 --script ${OUT}/demo.script --trace ${OUT}/trace.jsonl
          --storage ${OUT}/storage
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo run failed (${rc}):\n${out}\n${err}")
endif()

file(STRINGS ${OUT}/trace.jsonl lines)
set(kinds "")
foreach(line IN LISTS lines)
  string(JSON kind GET "${line}" kind)
  string(JSON t GET "${line}" t)
  list(APPEND kinds ${kind})
  if(kind STREQUAL "find")
    # The sprite (96 x 96, centred) followed the finger from (390, 480) to (300, 500).
    string(JSON x GET "${line}" matches 0 x)
    string(JSON y GET "${line}" matches 0 y)
    string(JSON visible GET "${line}" matches 0 visible)
    if(NOT x EQUAL 252 OR NOT y EQUAL 452 OR NOT visible)
      message(FATAL_ERROR "dragSprite not where the drag left it: ${line}")
    endif()
  endif()
  set(last_t ${t})
endforeach()
if(NOT kinds STREQUAL "find;screenshot;back;deactivate;activate")
  message(FATAL_ERROR "unexpected trace kinds: ${kinds}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no screenshot")
endif()
# The last line (activate) comes after the two drags: 1 s + 11 + 21 frames.
if(last_t LESS 1.5 OR last_t GREATER 1.6)
  message(FATAL_ERROR "virtual time of the last line is ${last_t}")
endif()
