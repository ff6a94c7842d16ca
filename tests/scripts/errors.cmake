# The runner's failures: a bad script line, a failing command, a bad option, no display.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(expect_failure name needle)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit code 0, expected a failure")
  endif()
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: '${needle}' not in:\n${err}")
  endif()
endfunction()

file(WRITE ${OUT}/typo.script "wait 0.1\n# fine so far\ntapp 10 10\n")
expect_failure(typo "line 3: unknown command 'tapp'" ${EXE} --headless --script ${OUT}/typo.script)

file(WRITE ${OUT}/pixel.script "screenshot ${OUT}/a.png\nexpectPixel ${OUT}/a.png 10 10 FFFFFF 0\n")
expect_failure(pixel "line 2: pixel (10, 10)" ${EXE} --headless --script ${OUT}/pixel.script)

expect_failure(option "unknown option '--fast'" ${EXE} --fast)
expect_failure(display "Run with --headless" ${CMAKE_COMMAND} -E env --unset=DISPLAY
               --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER ${EXE})

execute_process(COMMAND ${EXE} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
if(NOT rc EQUAL 0 OR NOT help MATCHES "--headless" OR NOT help MATCHES "expectPixel")
  message(FATAL_ERROR "--help failed (${rc}):\n${help}")
endif()
