cmake_policy(SET CMP0054 NEW)
# The short form of the monkey: two seeds (one of each dish for the bot) through scripts/monkey.sh,
# each judged afterwards by the bot, which must reach the ending screen from where the monkey left.
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LUMO_EXE=${EXE} OUT=${OUT} JOBS=2 FIRST_SEED=21
          HANG_LIMIT=120 bash ${SRC}/scripts/monkey.sh 2 200
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "seeds 21-22 x 200 events: 0 failed .* 0 ended early")
  message(FATAL_ERROR "monkey runs failed (${rc}):\n${out}\n${err}")
endif()
