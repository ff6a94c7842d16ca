cmake_policy(SET CMP0054 NEW)
# The game plays itself headless (--autoplay): every station of each dish by touch, the ending
# (bites, a stroke, a sticker, a saved picture) and its replay; jajangmyeon once, then tangsuyuk
# twice in a row with test ads filling, which the bot closes by their X as a player does. Every
# picture, sound and document the game looks up on the way, in Korean and in English, is packed.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(autoplay dish repeat road ads locale)
  execute_process(
    COMMAND ${EXE} --headless --seed 11 --locale ${locale} --autoplay ${dish} --repeat ${repeat} --ads ${ads}
            --offerwall ${ads}
            --trace ${OUT}/${dish}.jsonl --storage ${OUT}/${dish}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "autoplay ${dish} failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "\\[Assets\\][^\n]*" missing "${out}\n${err}")
  if(missing)
    message(FATAL_ERROR "autoplay ${dish} (${locale}) looked up what is not packed:\n${missing}")
  endif()
  file(STRINGS ${OUT}/${dish}.jsonl lines ENCODING UTF-8)
  set(scenes "")
  set(saved 0)
  foreach(line IN LISTS lines)
    string(JSON kind GET "${line}" kind)
    if(kind STREQUAL "scene")
      string(JSON n GET "${line}" scene)
      list(APPEND scenes ${n})
    elseif(kind STREQUAL "toast")
      string(JSON text GET "${line}" text)
      if(text MATCHES "^File saved! .*/VERIROZIR/[0-9]+\\.png$")
        math(EXPR saved "${saved} + 1")
      endif()
    endif()
  endforeach()
  # Each dish walks its whole road and comes back to the choice.
  set(expected "")
  foreach(i RANGE 1 ${repeat})
    list(APPEND expected 0 ${road})
  endforeach()
  list(APPEND expected 0)
  if(NOT scenes STREQUAL expected)
    message(FATAL_ERROR "${dish}: scenes ${scenes}, expected ${expected}")
  endif()
  file(GLOB pictures ${OUT}/${dish}/Pictures/VERIROZIR/*.png)
  list(LENGTH pictures files)
  if(NOT saved EQUAL repeat OR NOT files EQUAL repeat)
    message(FATAL_ERROR "${dish}: ${saved} save toasts and ${files} pictures for ${repeat} dishes")
  endif()
endfunction()

autoplay(jajangmyeon 1 "1;2;3;4;5;6;7;8;9;10" nofill ko-KR)
autoplay(tangsuyuk 2 "11;12;13;14;15;16" fill en-US)
