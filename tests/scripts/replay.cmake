cmake_policy(SET CMP0054 NEW)
# A scripted run recorded and played back from a fresh storage folder gives the same trace, byte
# for byte, its screenshots and finds included (the replay looks again); so do a monkey run, whose
# recording alone reproduces it, and a whole dish that the game played itself, rate prompt and all.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/run.script "
wait 2.5
screenshot ${OUT}/title.png
find chef
tap 438 47
tap 240 450
wait 3
drag 100 600 380 500 12
back
wait 0.5
deactivate
wait 0.2
activate
down 2 200 400
down 3 300 420
frames 2
move 2 210 430
up 2 210 430
deactivate
activate
up 3 300 420
wait 1
quit
")

function(run_game)
  execute_process(COMMAND ${EXE} --headless ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "game run ${ARGN} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()

# The talk with the maker's server runs on the wall clock (its answer's frame, a random query
# value, a free port): its lines are left out of the comparison; so are the wall-clock timings of
# --trace-frames and the autoplay's own samples of memory.
function(expect_same a b what)
  file(SIZE ${a} size)
  foreach(f a b)
    file(STRINGS ${${f}} lines)
    list(FILTER lines EXCLUDE REGEX "\"kind\":\"(http|httpFailed|server|versionCheck|autoplayDish)\"|\"popup\":\"loading\"")
    string(REGEX REPLACE "\"[A-Za-z]+Ms\":[-+.0-9eE]+" "\"Ms\":0" lines "${lines}")
    string(REGEX REPLACE "127\\.0\\.0\\.1:[0-9]+" "127.0.0.1:PORT" lines "${lines}")
    string(SHA256 h${f} "${lines}")
  endforeach()
  if(NOT ha STREQUAL hb OR size EQUAL 0)
    message(FATAL_ERROR "${what}: the replay's trace ${b} differs from ${a} (or is empty)")
  endif()
endfunction()

run_game(--seed 7 --locale ko-KR --script ${OUT}/run.script --trace ${OUT}/script.jsonl
         --storage ${OUT}/s1 --record ${OUT}/script.rec --trace-frames)
# The same folder emptied, since paths are traced.
file(REMOVE_RECURSE ${OUT}/s1)
run_game(--replay ${OUT}/script.rec --trace ${OUT}/script-replay.jsonl --storage ${OUT}/s1)
expect_same(${OUT}/script.jsonl ${OUT}/script-replay.jsonl "scripted run")
foreach(kind screenshot find frame)
  file(STRINGS ${OUT}/script-replay.jsonl seen REGEX "\"kind\":\"${kind}\"")
  if(NOT seen)
    message(FATAL_ERROR "scripted run: the replay's trace has no ${kind}")
  endif()
endforeach()

foreach(seed 11 12)
  # A generous hang limit: the suite runs in parallel under the sanitizers.
  run_game(--monkey ${seed} --events 150 --hang-limit 120 --trace ${OUT}/monkey${seed}.jsonl
           --storage ${OUT}/m${seed} --record ${OUT}/monkey${seed}.rec)
  file(REMOVE_RECURSE ${OUT}/m${seed})
  run_game(--replay ${OUT}/monkey${seed}.rec --trace ${OUT}/monkey${seed}-replay.jsonl
           --storage ${OUT}/m${seed})
  expect_same(${OUT}/monkey${seed}.jsonl ${OUT}/monkey${seed}-replay.jsonl "monkey seed ${seed}")
endforeach()

# Seed 8 draws the rate prompt on the ending's replay, which the autoplay declines.
run_game(--seed 8 --locale en-US --autoplay jajangmyeon --trace ${OUT}/dish.jsonl
         --storage ${OUT}/d1 --record ${OUT}/dish.rec)
file(REMOVE_RECURSE ${OUT}/d1)
run_game(--replay ${OUT}/dish.rec --trace ${OUT}/dish-replay.jsonl --storage ${OUT}/d1)
expect_same(${OUT}/dish.jsonl ${OUT}/dish-replay.jsonl "whole dish")
foreach(kind "\"scene\":10" "File saved! ")
  file(STRINGS ${OUT}/dish-replay.jsonl seen REGEX "${kind}")
  if(NOT seen)
    message(FATAL_ERROR "whole dish: the replay's trace has no ${kind}")
  endif()
endforeach()
file(STRINGS ${OUT}/dish-replay.jsonl seen REGEX "\"kind\":\"alertAnswer\"")
if(NOT seen)
  message(WARNING "whole dish: seed 8 no longer draws the rate prompt; pick a seed that does")
endif()
