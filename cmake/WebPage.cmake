# The game as the page's script and wasm (lumo-kitchen.js, .wasm, .data); scripts/web.sh writes
# the page around them. Included from game/ for the lumo-kitchen target.
if(NOT LUMO_WEB_DATA OR NOT EXISTS ${LUMO_WEB_DATA})
  message(FATAL_ERROR "LUMO_WEB_DATA must name the staged packed assets (scripts/web.sh)")
endif()
set_target_properties(lumo-kitchen PROPERTIES SUFFIX ".js")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json
  "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(lumo-kitchen PRIVATE
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=1048576
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # The bot of ?autoplay= steps frames from inside its own loops: each frame returns to the
  # browser there and the run goes on at the next animation frame.
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=262144
  "-sASYNCIFY_IMPORTS=['lumo_web_await_frame']"
  # SDL2's audio calls these; from a file, as a '$' does not live through the generators.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
  "-sEXPORTED_FUNCTIONS=['_main','_lumo_web_back','_lumo_web_picked_photo','_malloc','_free']"
  --preload-file ${LUMO_WEB_DATA}@/data)
set_property(TARGET lumo-kitchen APPEND PROPERTY LINK_DEPENDS ${LUMO_WEB_DATA}/stamp)
