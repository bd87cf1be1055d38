# resources.cmake: puzzle_embedded_resources() makes the library `resources` (resources/resources.h)
# by compiling the files into the program, so that nothing is read from disk at run time: the
# photograph, the font of the program's texts and the window's icons. A back end whose platform
# keeps a program's files its own way (Windows' resources) makes `resources` itself.
function(puzzle_embedded_resources)
  set(dir ${PROJECT_SOURCE_DIR}/resources)
  set(out ${PROJECT_BINARY_DIR}/resources)
  set(embedded)
  foreach(entry
      "PhotoJpeg:photo.jpg"
      "TextFont:fonts/PuzzleGothic-Regular.otf"
      # The sizes a window's own icon is shown at; the desktop takes larger ones from the icon theme.
      "WindowIcons:icons/puzzle-16.png;icons/puzzle-24.png;icons/puzzle-32.png;icons/puzzle-48.png;icons/puzzle-64.png")
    string(REPLACE ":" ";" parts "${entry}")
    list(POP_FRONT parts symbol)
    list(TRANSFORM parts PREPEND ${dir}/ OUTPUT_VARIABLE files)
    add_custom_command(
      OUTPUT ${out}/${symbol}.cpp
      COMMAND ${CMAKE_COMMAND} "-DINPUTS=${files}" -DOUTPUT=${out}/${symbol}.cpp -DSYMBOL=${symbol}
              -DHEADER=resources/resources.h -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
      DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
      COMMENT "Embedding ${symbol}"
      VERBATIM)
    list(APPEND embedded ${out}/${symbol}.cpp)
  endforeach()
  add_library(resources STATIC ${embedded} ${dir}/resources.h)
  target_include_directories(resources PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
