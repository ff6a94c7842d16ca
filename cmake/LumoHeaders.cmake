# Each library publishes only its own headers: the paths given (folders or files, relative to
# the source tree) are linked into a folder of the build tree that becomes the library's public
# include folder. A library then sees its own headers and those of the libraries it links,
# never the whole source tree, so an include that reaches up a layer does not compile.
function(lumo_public_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${path})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
