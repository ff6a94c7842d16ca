cmake_policy(SET CMP0054 NEW)
# A headless run is a function of its seed, options, script and the server's content: the same
# dish five times from an emptied storage folder traces the same lines, byte for byte, once the
# free port and the version check's random query value are set aside (and the autoplay's samples
# of the process's memory, which no input decides). The server's answers land
# on the same frames whatever the machine's load.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

foreach(run RANGE 1 5)
  file(REMOVE_RECURSE ${OUT}/storage)
  execute_process(
    COMMAND ${EXE} --headless --seed 5 --locale en-US --autoplay tangsuyuk --ads fill
            --trace ${OUT}/run${run}.jsonl --storage ${OUT}/storage
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${rc}):\n${out}\n${err}")
  endif()
  file(READ ${OUT}/run${run}.jsonl trace)
  string(REGEX REPLACE "127\\.0\\.0\\.1:[0-9]+" "127.0.0.1:PORT" trace "${trace}")
  string(REGEX REPLACE "([?&]ran=)[0-9.eE+-]+" "\\1R" trace "${trace}")
  string(REGEX REPLACE "\"([a-zA-Z]*[rR]esidentBytes)\":[0-9]+" "\"\\1\":0" trace "${trace}")
  file(WRITE ${OUT}/run${run}.txt "${trace}")
  if(run EQUAL 1)
    set(first "${trace}")
    string(REGEX MATCHALL "\"kind\":\"(sound|http|scene)\"" seen "${trace}")
    if(NOT seen MATCHES "sound" OR NOT seen MATCHES "http" OR NOT seen MATCHES "scene")
      message(FATAL_ERROR "run 1 traced no sound, request or scene: nothing to compare")
    endif()
  elseif(NOT trace STREQUAL first)
    message(FATAL_ERROR "run ${run} traced otherwise than run 1: diff ${OUT}/run1.txt ${OUT}/run${run}.txt")
  endif()
endforeach()
